#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "shell/ui/BezierConfig.h"

// Moves its object along a cubic curve over a time (scaled frame time), z kept, and calls back
// once on arrival. Disabling or destroying it drops the callback.
class BezierMove2D final : public Engine::Behaviour {
    VANTLE_TYPE(BezierMove2D, "BezierMove2D")

public:
    using ArriveCallback = std::function<void()>;

    static void Register();

    void MoveTo(const BezierConfig& config, float time, ArriveCallback arriveCallback);
    bool running() const { return m_running; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Place(Engine::Vector2 point);

    BezierConfig m_config;
    float m_moveTime = 0;
    float m_runTime = 0;
    bool m_running = false;
    ArriveCallback m_arriveCallback;
};
