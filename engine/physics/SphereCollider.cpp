/*
 * Answers a 3D ray query for a ball by recentring the ray and handing it to the shared ShapeCast,
 * and registers the ball's fields.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void SphereCollider::Register() {
    ComponentRegistry::Register<SphereCollider>()
        .Field("center", &SphereCollider::center_)
        .Field("radius", &SphereCollider::radius_);
}

std::optional<Collider::Hit> SphereCollider::RaycastLocal(Vector3 origin, Vector3 direction,
                                                          float maxDistance) const {
    // ShapeCast's ball sits at the origin, so the ray moves instead; t is unchanged by the shift.
    const Vector3 o = origin - center_;
    const auto entry = ShapeCast<3>::Ball({o.x, o.y, o.z}, {direction.x, direction.y, direction.z},
                                          std::abs(radius_), maxDistance, false);
    if (!entry) return std::nullopt;
    // Built from the unshifted origin, so the center need not be added back.
    return Hit{
        origin + direction * entry->t, {entry->normal[0], entry->normal[1], entry->normal[2]}, entry->t};
}

}  // namespace Engine
