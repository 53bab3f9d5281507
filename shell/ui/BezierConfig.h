#pragma once

#include "engine/math/Vector2.h"

enum class EBezierPosType { Local = 0, World = 1 };
enum class EBezierEaseType { Linear = 0, Sin = 1 };

// A cubic curve from `from` to `to` bent by two control points, in local or world coordinates.
struct BezierConfig {
    Engine::Vector2 from;
    Engine::Vector2 control1;
    Engine::Vector2 control2;
    Engine::Vector2 to;
    EBezierPosType posType = EBezierPosType::World;
    EBezierEaseType easeType = EBezierEaseType::Linear;

    // The point at t in [0, 1].
    Engine::Vector2 PointAt(float t) const {
        const float u = 1 - t;
        return from * (u * u * u) + control1 * (3 * t * u * u) + control2 * (3 * t * t * u) +
               to * (t * t * t);
    }
};
