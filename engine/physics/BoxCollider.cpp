/*
 * Answers a 3D ray query for a box by recentring the ray and handing it to the shared ShapeCast,
 * and registers the box's fields.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void BoxCollider::Register() {
    ComponentRegistry::Register<BoxCollider>()
        .Field("center", &BoxCollider::center_)
        .Field("size", &BoxCollider::size_);
}

std::optional<Collider::Hit> BoxCollider::RaycastLocal(Vector3 origin, Vector3 direction,
                                                       float maxDistance) const {
    const Vector3 o = origin - center_;
    // A negative size gives the same box as its positive twin; the final false makes a ray that
    // starts inside miss.
    const auto entry = ShapeCast<3>::Box(
        {o.x, o.y, o.z}, {direction.x, direction.y, direction.z},
        {std::abs(size_.x) / 2, std::abs(size_.y) / 2, std::abs(size_.z) / 2}, maxDistance, false);
    if (!entry) return std::nullopt;
    return Hit{
        origin + direction * entry->t, {entry->normal[0], entry->normal[1], entry->normal[2]}, entry->t};
}

}  // namespace Engine
