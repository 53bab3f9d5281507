/*
 * Gathers the collider types' registrations behind one call; a new collider type needs its own
 * line in Register.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void PhysicsComponents::Register() {
    BoxCollider::Register();
    SphereCollider::Register();
    BoxCollider2D::Register();
    CircleCollider2D::Register();
}

}  // namespace Engine
