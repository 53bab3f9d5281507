/*
 * Keeps the set of enabled 3D colliders and wraps each shape's local ray test in the change from
 * world to local space and back.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/ColliderSet.h"
#include "engine/physics/LocalNormal.h"

namespace Engine {
namespace {

// Built on first use, so it exists before the first collider is added.
ColliderSet<Collider>& Registered() {
    static ColliderSet<Collider> colliders;
    return colliders;
}

}  // namespace

std::vector<Collider*> Collider::Active() {
    return Registered().Active();
}

std::optional<Collider::Hit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform* t = transform();
    const Vector3 origin = t->InverseTransformPoint(ray.origin);
    // The difference of two points cancels the translation. Left unnormalised: at scale 2 a unit
    // step becomes 0.5, so a surface 3 local units away gives t = 6, the world distance.
    const Vector3 direction = t->InverseTransformPoint(ray.origin + ray.direction) - origin;
    auto hit = RaycastLocal(origin, direction, maxDistance);
    if (!hit) return std::nullopt;
    return Hit{t->TransformPoint(hit->point), LocalNormal::ToWorld(*t, hit->normal), hit->distance};
}

void Collider::OnEnable() {
    Registered().Add(this);
}

void Collider::OnDisable() {
    Registered().Remove(this);
}

}  // namespace Engine
