#pragma once

#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/Stack.h"

namespace Scripting {

// A class named from Lua, as typeof(CS.Engine.Transform) gives it (or by its name as a string).
struct TypeArg {
    const ClassInfo* cls = nullptr;
};

template <>
struct Stack<TypeArg> {
    static void Push(lua_State* L, const TypeArg& t);
    static TypeArg Get(lua_State* L, int i);
    static bool Is(lua_State* L, int i);
};

// Installs the global typeof(classTable).
void InstallTypeof(lua_State* L);

}  // namespace Scripting
