/*
 * Publishes ray casts and colliders to Lua. A script calls a cast, a wrapper fills in the optional
 * arguments it left out and calls the engine, and the hit comes back by value. The script then
 * reads that hit through its bound fields, and through small accessors that turn its collider
 * holder, transform and bool conversion into properties. BindPhysics registers the value types
 * first, then the colliders, then the two static classes whose functions take and return those
 * values.
 */
#include "scripting/engine/PhysicsBindings.h"

#include <optional>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/SphereCollider.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using namespace Engine;

// The hit keeps its collider in a holder object; get() takes out the raw pointer, so the property
// has the plain type Collider.
Collider* HitCollider(RaycastHit* hit) {
    return hit->collider.get();
}
Transform* HitTransform(RaycastHit* hit) {
    return hit->transform();
}
// Raycast returns a hit by value even when the ray meets nothing, so this publishes the hit's own
// bool conversion for scripts to test.
bool HitSomething(RaycastHit* hit) {
    return static_cast<bool>(*hit);
}
Collider2D* HitCollider2D(RaycastHit2D* hit) {
    return hit->collider.get();
}
Transform* HitTransform2D(RaycastHit2D* hit) {
    return hit->transform();
}
bool HitSomething2D(RaycastHit2D* hit) {
    return static_cast<bool>(*hit);
}

// value_or asks whether an argument was given, not what it holds. With a distance of 10 and no
// mask, the cast runs 10 units on DefaultRaycastLayers; a given mask of 0 is passed on as 0, not
// replaced by the default.
RaycastHit Cast(Ray ray, std::optional<float> maxDistance, std::optional<int> layerMask) {
    return Physics::Raycast(ray, maxDistance.value_or(std::numeric_limits<float>::infinity()),
                            layerMask.value_or(Physics::DefaultRaycastLayers));
}

RaycastHit2D Cast2D(Vector2 origin, Vector2 direction, std::optional<float> distance,
                    std::optional<int> layerMask) {
    // The default mask comes from Physics, as in the 3D cast, so leaving the mask out gives the
    // same layer bits in both.
    return Physics2D::Raycast(origin, direction, distance.value_or(std::numeric_limits<float>::infinity()),
                              layerMask.value_or(Physics::DefaultRaycastLayers));
}

// Takes a 3D ray but returns a 2D hit, so scripts read the result through the RaycastHit2D
// members, fraction included.
RaycastHit2D RayIntersection(Ray ray, std::optional<float> distance, std::optional<int> layerMask) {
    return Physics2D::GetRayIntersection(ray, distance.value_or(std::numeric_limits<float>::infinity()),
                                         layerMask.value_or(Physics::DefaultRaycastLayers));
}

Vector3 RayPoint(Ray* ray, float distance) {
    return ray->GetPoint(distance);
}

void BindValues(LuaEnv& env) {
    ClassBinder<Ray>(env, "Engine.Ray")
        .Constructor<void(), void(Vector3, Vector3)>()
        .Field<&Ray::origin>("origin")
        .Field<&Ray::direction>("direction")
        .Method<&RayPoint>("GetPoint");
    ClassBinder<RaycastHit>(env, "Engine.RaycastHit")
        .Field<&RaycastHit::point>("point")
        .Field<&RaycastHit::normal>("normal")
        .Field<&RaycastHit::distance>("distance")
        .Property<&HitCollider>("collider")
        .Property<&HitTransform>("transform")
        .Property<&HitSomething>("hit");
    ClassBinder<RaycastHit2D>(env, "Engine.RaycastHit2D")
        .Field<&RaycastHit2D::point>("point")
        .Field<&RaycastHit2D::normal>("normal")
        .Field<&RaycastHit2D::distance>("distance")
        .Field<&RaycastHit2D::fraction>("fraction")
        .Property<&HitCollider2D>("collider")
        .Property<&HitTransform2D>("transform")
        .Property<&HitSomething2D>("hit");
}

// Each base is bound ahead of the classes that name it: Collider before the box and sphere,
// Collider2D before the box and circle. Keep that order when adding a collider.
void BindColliders(LuaEnv& env) {
    ClassBinder<Collider>(env, "Engine.Collider").Base<Behaviour>();
    ClassBinder<BoxCollider>(env, "Engine.BoxCollider")
        .Base<Collider>()
        .Property<&BoxCollider::center, &BoxCollider::SetCenter>("center")
        .Property<&BoxCollider::size, &BoxCollider::SetSize>("size");
    ClassBinder<SphereCollider>(env, "Engine.SphereCollider")
        .Base<Collider>()
        .Property<&SphereCollider::center, &SphereCollider::SetCenter>("center")
        .Property<&SphereCollider::radius, &SphereCollider::SetRadius>("radius");
    ClassBinder<Collider2D>(env, "Engine.Collider2D")
        .Base<Behaviour>()
        .Property<&Collider2D::offset, &Collider2D::SetOffset>("offset")
        .Method<&Collider2D::OverlapPoint>("OverlapPoint");
    ClassBinder<BoxCollider2D>(env, "Engine.BoxCollider2D")
        .Base<Collider2D>()
        .Property<&BoxCollider2D::size, &BoxCollider2D::SetSize>("size");
    ClassBinder<CircleCollider2D>(env, "Engine.CircleCollider2D")
        .Base<Collider2D>()
        .Property<&CircleCollider2D::radius, &CircleCollider2D::SetRadius>("radius");
}

}  // namespace

void BindPhysics(LuaEnv& env) {
    BindValues(env);
    BindColliders(env);
    ClassBinder<Physics>(env, "Engine.Physics")
        .StaticMethod<&Cast>("Raycast")
        .Constant("DefaultRaycastLayers", Physics::DefaultRaycastLayers)
        .Constant("IgnoreRaycastLayer", Physics::IgnoreRaycastLayer)
        .Constant("AllLayers", Physics::AllLayers);
    // No mask constants are bound on this class; scripts take them from Engine.Physics, whose
    // default the 2D wrappers also use.
    ClassBinder<Physics2D>(env, "Engine.Physics2D")
        .StaticMethod<&Cast2D>("Raycast")
        .StaticMethod<&RayIntersection>("GetRayIntersection");
}

}  // namespace Scripting
