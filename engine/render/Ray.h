/*
 * A point and a direction kept at unit length, so GetPoint takes its distance in the origin's own
 * units.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// A half-line: origin and a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(Normalised(direction_)) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static Vector3 Normalised(Vector3 v) {
        const float length = v.magnitude();
        // Too short to divide by, so +Z stands in.
        return length > 1e-12f ? v / length : Vector3(0, 0, 1);
    }
};

}  // namespace Engine
