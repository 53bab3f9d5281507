/*
 * Implements smoothing, tolerant comparison and clamping for floats. The functions hold no state;
 * SmoothDamp's motion lives in the caller's velocity, which must be passed back on each call.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The floor keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé approximation of exp(-x), good over the range a frame can reach.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits how far away the goal may be: maxSpeed 10 with smoothTime 0.5 pulls towards a point
    // at most 5 units off.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // Passing the target would be an overshoot: stop on it.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    // Around 1000 the tolerance is about 0.001. The tiny floor lets 0 equal 0 under the strict
    // comparison.
    return std::abs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

float Mathf::Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace Engine
