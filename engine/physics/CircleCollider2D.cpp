/*
 * Answers casts and point tests for a disc centred on the origin of the local plane, the offset
 * having been taken off by Collider2D.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void CircleCollider2D::Register() {
    auto builder = ComponentRegistry::Register<CircleCollider2D>();
    AddColliderFields(builder).Field("radius", &CircleCollider2D::radius_);
}

std::optional<Collider2D::Hit> CircleCollider2D::CastLocal(Vector2 origin, Vector2 direction,
                                                           float maxDistance) const {
    // ShapeCast divides by the radius to get the normal, so a negative one would turn the normal
    // inward.
    const auto entry = ShapeCast<2>::Ball({origin.x, origin.y}, {direction.x, direction.y}, std::abs(radius_),
                                          maxDistance, true);
    if (!entry) return std::nullopt;
    return Hit{origin + direction * entry->t, {entry->normal[0], entry->normal[1]}, entry->t};
}

bool CircleCollider2D::ContainsLocal(Vector2 point) const {
    // Squares avoid a root and drop the radius's sign; the rim counts as inside.
    return point.x * point.x + point.y * point.y <= radius_ * radius_;
}

}  // namespace Engine
