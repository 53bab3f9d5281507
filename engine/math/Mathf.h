#pragma once

namespace Engine {

// Scalar helpers the engine's motion code shares.
class Mathf {
public:
    // A critically damped spring from current towards target that takes about smoothTime
    // seconds; velocity carries the motion between calls. maxSpeed caps the speed (use
    // infinity for none). Never overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // Whether a and b are equal up to the float precision of the larger one.
    static bool Approximately(float a, float b);
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
};

}  // namespace Engine
