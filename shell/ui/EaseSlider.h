#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Slider;
}

// A progress bar that eases towards the real progress and creeps ahead of it, so that it never
// stands still during a long wait: up to 90 % on its own, and on to 100 % only once the real
// progress passes 90 %. It drives the UI slider on its object, once per frame.
class EaseSlider final : public Engine::Behaviour {
    VANTLE_TYPE(EaseSlider, "EaseSlider")

public:
    static constexpr float _fakeHoldProgress = 0.9f;
    static constexpr float s_maxProgressPerFrame = 1.0f / 30;
    static constexpr float s_fastProgressPerFrame = 1.0f / 120;
    static constexpr float s_slowProgressPerFrame = 1.0f / 600;
    static constexpr float s_progressDelta = 1.0f / 150;

    static void Register();

    // The real progress, clamped to 0..1.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    // What the bar shows (the slider's value).
    float GetValueForDisplay() const;
    void Pause() { enable = false; }
    void Resume() { enable = true; }

    // The per-frame step for a frame of dt scaled seconds.
    void Advance(float dt);

    void Awake() override;
    void Update() override;

    float m_value = 0;
    bool enable = true;
    Engine::Ref<Engine::Slider> slider;
    // Called with the real progress on every frame in which the bar has caught up with its
    // target (the gap is at most 0.001).
    std::function<void(float)> consistencyCallback;

private:
    // How far the bar may move in one frame, from where it stands against the real progress.
    float Speed(float shown) const;
};
