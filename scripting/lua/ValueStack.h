/*
 * Moves C++ values into Lua as full userdata and back, for types that opt in through IsLuaValue.
 * PushValue copies a value into new userdata and gives it the metatable registered for its type;
 * ToValue later recognises the value by that same metatable. Stack builds Push, Get and Is on
 * these two, so a type must be bound before it is first pushed.
 */
#pragma once

#include <new>
#include <type_traits>
#include <typeindex>

#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/Stack.h"

namespace Scripting {

// Value types (vectors, colours, quaternions) cross by copy: each push makes a new userdata
// holding the value; member writes change that Lua value only.
template <typename T>
struct IsLuaValue : std::false_type {};

// Only the exact metatable matches; anything else gives null and leaves the stack as it was. The
// pointer leads into Lua's memory, so use it only while the value stays reachable.
template <typename T>
T* ToValue(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
    const ClassInfo* cls = LuaEnv::From(L)->classes().Find(typeid(T));
    if (!cls || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    // Popped before lua_touserdata, so that a negative index names the argument again.
    lua_pop(L, 2);
    return same ? static_cast<T*>(lua_touserdata(L, index)) : nullptr;
}

template <typename T>
void PushValue(lua_State* L, const T& value) {
    const ClassInfo* cls = LuaEnv::From(L)->classes().Find(typeid(T));
    if (!cls) luaL_error(L, "value type %s is not bound to Lua", typeid(T).name());
    new (lua_newuserdatauv(L, sizeof(T), 0)) T(value);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
    lua_setmetatable(L, -2);
}

template <typename T>
struct Stack<T, std::enable_if_t<IsLuaValue<T>::value>> {
    static void Push(lua_State* L, const T& v) { PushValue(L, v); }
    static T Get(lua_State* L, int i) {
        if (T* v = ToValue<T>(L, i)) return *v;
        const ClassInfo* cls = LuaEnv::From(L)->classes().Find(typeid(T));
        ArgumentError(L, i, cls ? cls->fullName.c_str() : "value");
    }
    static bool Is(lua_State* L, int i) { return ToValue<T>(L, i) != nullptr; }
};

}  // namespace Scripting
