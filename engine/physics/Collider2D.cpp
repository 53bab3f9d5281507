/*
 * Keeps the set of enabled 2D colliders and carries casts and point tests into each shape's
 * offset-free local plane. Hits come back through the same steps reversed: offset added, then the
 * object's transform applied.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/ColliderSet.h"
#include "engine/physics/LocalNormal.h"

namespace Engine {
namespace {

ColliderSet<Collider2D>& Registered() {
    static ColliderSet<Collider2D> colliders;
    return colliders;
}

}  // namespace

std::vector<Collider2D*> Collider2D::Active() {
    return Registered().Active();
}

Vector2 Collider2D::ToLocal(Vector2 world) const {
    const Transform* t = transform();
    // The object's own z puts the point level with the object, whatever its depth in the scene.
    const Vector3 local = t->InverseTransformPoint({world.x, world.y, t->position().z});
    return Vector2{local.x, local.y} - offset_;
}

std::optional<Collider2D::Hit> Collider2D::Cast(Vector2 origin, Vector2 direction, float maxDistance) const {
    const Vector2 localOrigin = ToLocal(origin);
    // Both points lose the same offset, so it cancels here; the length is kept unnormalised so
    // that the hit's parameter remains the world distance.
    const Vector2 localDirection = ToLocal(origin + direction) - localOrigin;
    auto hit = CastLocal(localOrigin, localDirection, maxDistance);
    if (!hit) return std::nullopt;
    const Transform* t = transform();
    const Vector2 p = hit->point + offset_;
    const Vector3 world = t->TransformPoint({p.x, p.y, 0});
    const Vector3 normal = LocalNormal::ToWorld(*t, {hit->normal.x, hit->normal.y, 0});
    return Hit{{world.x, world.y}, {normal.x, normal.y}, hit->distance};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return ContainsLocal(ToLocal(point));
}

void Collider2D::OnEnable() {
    Registered().Add(this);
}

void Collider2D::OnDisable() {
    Registered().Remove(this);
}

}  // namespace Engine
