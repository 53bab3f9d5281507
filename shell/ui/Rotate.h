#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

// Turns its object about y at 100 degrees a second (scaled time), from the angles it started with.
class Rotate final : public Engine::Behaviour {
    VANTLE_TYPE(Rotate, "Rotate")

public:
    static constexpr float kDegreesPerSecond = 100;

    static void Register();

    Engine::Vector3 angle;

    void Start() override;
    void Update() override;
};
