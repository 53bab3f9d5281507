/*
 * Runs two kinds of query over the active 2D colliders, both filtered by layer and both keeping
 * the nearest hit: a cast within the x-y plane, and a 3D ray tested where it crosses each object's
 * z plane.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// A hit at 3 on a cast of length 12 gives 0.25; an endless or zero-length cast gives 0, as the
// division would have no useful result.
float Fraction(float at, float distance) {
    return std::isfinite(distance) && distance > 0 ? at / distance : 0;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D best;
    const float length = direction.magnitude();
    // Written as a negated comparison so that a NaN length is turned away too.
    if (!(length > 1e-12f) || distance < 0) return best;
    // Shapes report t in units of the direction, so it must be unit length for t to be a distance.
    const Vector2 unit = direction / length;
    for (Collider2D* collider : Collider2D::Active()) {
        if (!Physics::InMask(collider->gameObject()->layer(), layerMask)) continue;
        const auto hit = collider->Cast(origin, unit, distance);
        if (!hit || (best && hit->distance >= best.distance)) continue;
        best = {hit->point, hit->normal, hit->distance, Fraction(hit->distance, distance),
                Ref<Collider2D>(collider)};
    }
    return best;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    RaycastHit2D best;
    if (std::abs(ray.direction.z) < 1e-12f) return best;  // never crosses a plane of constant z
    const Vector2 facing = Vector2{-ray.direction.x, -ray.direction.y};
    const float facingLength = facing.magnitude();
    for (Collider2D* collider : Collider2D::Active()) {
        if (!Physics::InMask(collider->gameObject()->layer(), layerMask)) continue;
        // Ray parameter at the object's plane: from z = -10 with direction z = 2, an object at z =
        // 0 gives t = 5.
        const float t = (collider->transform()->position().z - ray.origin.z) / ray.direction.z;
        // Drops planes behind the origin, past the limit or no nearer than the best hit before the
        // costlier overlap test.
        if (t < 0 || t > distance || (best && t >= best.distance)) continue;
        const Vector3 p = ray.GetPoint(t);
        if (!collider->OverlapPoint({p.x, p.y})) continue;
        best = {{p.x, p.y},
                facingLength > 0 ? facing / facingLength : Vector2{},
                t,
                Fraction(t, distance),
                Ref<Collider2D>(collider)};
    }
    return best;
}

}  // namespace Engine
