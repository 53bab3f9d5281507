#pragma once

#include <string_view>

#include "scripting/lua/LuaFunction.h"
#include "scripting/lua/LuaRef.h"
#include "scripting/lua/Stack.h"

// A Lua table held from C++ (the instance table of a Lua class, for example). Reads and writes
// run in protected calls, so the table's metamethods take part and their errors arrive as
// LuaException instead of ending the process. Main thread only.
class LuaTable {
public:
    LuaTable() = default;
    // The table at index; any other value gives an empty handle.
    static LuaTable FromStack(lua_State* L, int index);

    // True while it refers to a table of a live environment.
    bool isValid() const { return ref_.isValid(); }
    const Scripting::LuaRef& ref() const { return ref_; }
    void Reset() { ref_ = Scripting::LuaRef(); }

    // t[key], through __index; an empty reference for nil.
    Scripting::LuaRef Get(std::string_view key) const;
    // t[key] when it is a function, otherwise an empty function.
    Scripting::LuaFunction GetFunction(std::string_view key) const;
    // t[key] = value, through __newindex. Nothing happens on an empty handle.
    template <typename V>
    void Set(std::string_view key, const V& value) const;

private:
    // Pushes the field-setting function and the table; null when the handle is empty.
    lua_State* PushSetter(std::string_view key) const;
    static void FinishSet(lua_State* L);

    Scripting::LuaRef ref_;
};

template <typename V>
void LuaTable::Set(std::string_view key, const V& value) const {
    lua_State* L = PushSetter(key);
    if (!L) return;
    Scripting::Stack<V>::Push(L, value);
    FinishSet(L);
}

namespace Scripting {

// A table crosses as itself; nil reads as an empty handle.
template <>
struct Stack<LuaTable> {
    static void Push(lua_State* L, const LuaTable& table) { table.ref().PushOn(L); }
    static LuaTable Get(lua_State* L, int i) {
        if (!lua_istable(L, i) && !lua_isnoneornil(L, i)) ArgumentError(L, i, "table");
        return LuaTable::FromStack(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_istable(L, i) || lua_isnoneornil(L, i); }
};

}  // namespace Scripting
