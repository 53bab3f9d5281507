/*
 * Runs table reads and writes as small C functions under ProtectedCall. The function is pushed
 * first, then its arguments, so inside it the table is at index 1.
 */
#include "shell/lua/LuaTable.h"

#include <string>

namespace {

// Stack: table, key -> t[key].
int GetField(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// Stack: table, key, value.
int SetField(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

}  // namespace

LuaTable LuaTable::FromStack(lua_State* L, int index) {
    LuaTable table;
    if (lua_istable(L, index)) table.ref_ = Scripting::LuaRef(L, index);
    return table;
}

Scripting::LuaRef LuaTable::Get(std::string_view key) const {
    lua_State* L = ref_.state();
    if (!L || !isValid()) return {};
    lua_pushcfunction(L, &GetField);
    ref_.Push();
    lua_pushlstring(L, key.data(), key.size());
    Scripting::ProtectedCall(L, 2, 1);
    // The reference must be taken before the pop, while the value is still on the stack.
    Scripting::LuaRef value(L, -1);
    lua_pop(L, 1);
    return value;
}

Scripting::LuaFunction LuaTable::GetFunction(std::string_view key) const {
    Scripting::LuaRef value = Get(key);
    if (value.type() != LUA_TFUNCTION) return {};
    return Scripting::LuaFunction(std::move(value));
}

// After a non-null return the caller must push exactly one value and call FinishSet, which counts
// three arguments: table, key, value.
lua_State* LuaTable::PushSetter(std::string_view key) const {
    lua_State* L = ref_.state();
    if (!L || !isValid()) return nullptr;
    lua_pushcfunction(L, &SetField);
    ref_.Push();
    lua_pushlstring(L, key.data(), key.size());
    return L;
}

void LuaTable::FinishSet(lua_State* L) {
    Scripting::ProtectedCall(L, 3, 0);
}
