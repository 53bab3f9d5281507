/*
 * Answers casts and point tests for a rectangle centred on the origin of the local plane.
 * Collider2D has already taken the offset off, so only the size matters here.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void BoxCollider2D::Register() {
    auto builder = ComponentRegistry::Register<BoxCollider2D>();
    AddColliderFields(builder).Field("size", &BoxCollider2D::size_);
}

std::optional<Collider2D::Hit> BoxCollider2D::CastLocal(Vector2 origin, Vector2 direction,
                                                        float maxDistance) const {
    // The final true makes a cast that starts inside hit at t = 0.
    const auto entry = ShapeCast<2>::Box({origin.x, origin.y}, {direction.x, direction.y},
                                         {std::abs(size_.x) / 2, std::abs(size_.y) / 2}, maxDistance, true);
    if (!entry) return std::nullopt;
    return Hit{origin + direction * entry->t, {entry->normal[0], entry->normal[1]}, entry->t};
}

bool BoxCollider2D::ContainsLocal(Vector2 point) const {
    // Edges count as inside: with size (2, 1), the point (1, 0.5) is contained.
    return std::abs(point.x) <= std::abs(size_.x) / 2 && std::abs(point.y) <= std::abs(size_.y) / 2;
}

}  // namespace Engine
