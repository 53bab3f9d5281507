#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// Where a ray met a 3D collider. An empty hit (nothing met) has no collider.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;

    explicit operator bool() const { return collider.get() != nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace Engine
