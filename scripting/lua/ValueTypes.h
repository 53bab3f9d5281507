/*
 * Marks four engine types as Lua values, which switches on the by-copy Stack specialisation. Code
 * that passes them to or from Lua must see these traits, or Stack has no definition for them.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "scripting/lua/ValueStack.h"

namespace Scripting {

template <>
struct IsLuaValue<Engine::Vector2> : std::true_type {};
template <>
struct IsLuaValue<Engine::Vector3> : std::true_type {};
template <>
struct IsLuaValue<Engine::Color> : std::true_type {};
template <>
struct IsLuaValue<Engine::Quaternion> : std::true_type {};

class LuaEnv;

// CS.Engine.Vector2, Vector3, Color and Quaternion: fields, arithmetic, equality, tostring.
void BindValueTypes(LuaEnv& env);

}  // namespace Scripting
