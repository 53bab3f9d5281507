/*
 * Lets bound functions take a class as an argument, given as a typeof result, a name or the class
 * table itself. Each form ends as a ClassInfo pointer, which travels through Lua as a bare light
 * userdata without ownership, so the ClassInfo must outlive its use in scripts.
 */
#include "scripting/engine/TypeArg.h"

#include "scripting/lua/LuaEnv.h"

namespace Scripting {
namespace {

const ClassInfo* FromClassTable(lua_State* L, int index) {
    if (!lua_istable(L, index)) return nullptr;
    // A missing field reads as nil, for which lua_touserdata gives null.
    lua_getfield(L, index, "__cls");
    const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return cls;
}

int Typeof(lua_State* L) {
    const ClassInfo* cls = FromClassTable(L, 1);
    if (!cls) return luaL_argerror(L, 1, "a class table such as CS.Engine.Transform expected");
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    return 1;
}

}  // namespace

void Stack<TypeArg>::Push(lua_State* L, const TypeArg& t) {
    if (t.cls) lua_pushlightuserdata(L, const_cast<ClassInfo*>(t.cls));
    else lua_pushnil(L);
}

TypeArg Stack<TypeArg>::Get(lua_State* L, int i) {
    if (lua_islightuserdata(L, i)) return {static_cast<const ClassInfo*>(lua_touserdata(L, i))};
    if (lua_type(L, i) == LUA_TSTRING) {
        const ClassRegistry& registry = LuaEnv::From(L)->classes();
        const std::string name = lua_tostring(L, i);
        const ClassInfo* cls = registry.FindByName(name);
        // "Transform" fails as it stands and is found as "Engine.Transform"; a full name matches
        // at the first try.
        if (!cls) cls = registry.FindByName("Engine." + name);
        if (!cls) luaL_error(L, "no bound type named '%s'", lua_tostring(L, i));
        return {cls};
    }
    if (const ClassInfo* cls = FromClassTable(L, i)) return {cls};
    ArgumentError(L, i, "type (typeof(CS...))");
}

// Accepts a string without looking it up, so an unknown name is reported by Get.
bool Stack<TypeArg>::Is(lua_State* L, int i) {
    return lua_islightuserdata(L, i) || lua_type(L, i) == LUA_TSTRING || FromClassTable(L, i) != nullptr;
}

void InstallTypeof(lua_State* L) {
    lua_pushcfunction(L, &Typeof);
    lua_setglobal(L, "typeof");
}

}  // namespace Scripting
