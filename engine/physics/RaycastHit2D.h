#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

// Where a cast met a 2D collider; fraction is the distance as a part of the cast's length. An
// empty hit (nothing met) has no collider.
struct RaycastHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    Ref<Collider2D> collider;

    explicit operator bool() const { return collider.get() != nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace Engine
