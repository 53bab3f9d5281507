#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Ray.h"
#include "scripting/lua/ValueStack.h"

namespace Scripting {

template <>
struct IsLuaValue<Engine::Ray> : std::true_type {};
template <>
struct IsLuaValue<Engine::RaycastHit> : std::true_type {};
template <>
struct IsLuaValue<Engine::RaycastHit2D> : std::true_type {};

class LuaEnv;

// The colliders (CS.Engine.BoxCollider, SphereCollider, BoxCollider2D, CircleCollider2D),
// CS.Engine.Physics / Physics2D ray casts, and the value types Ray, RaycastHit, RaycastHit2D.
void BindPhysics(LuaEnv& env);

}  // namespace Scripting
