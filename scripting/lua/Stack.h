#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "scripting/lua/LuaHeaders.h"

namespace Scripting {

// How a C++ type crosses the Lua stack: Push(L, value), Get(L, index) (raises a Lua error on a
// wrong type) and Is(L, index) (used to choose between overloads). Bound classes, value types and
// callables add their own specialisations (ObjectStack.h, ValueTypes.h, LuaFunction.h).
template <typename T, typename Enable = void>
struct Stack;

// Raises "bad argument #i (<expected> expected, got <type>)".
[[noreturn]] void ArgumentError(lua_State* L, int index, const char* expected);

template <>
struct Stack<bool> {
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static bool Get(lua_State* L, int i) {
        if (!lua_isboolean(L, i) && !lua_isnoneornil(L, i)) ArgumentError(L, i, "boolean");
        return lua_toboolean(L, i) != 0;
    }
    static bool Is(lua_State* L, int i) { return lua_isboolean(L, i); }
};

template <typename T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static T Get(lua_State* L, int i) {
        int isNumber = 0;
        const lua_Integer v = lua_tointegerx(L, i, &isNumber);
        if (!isNumber) ArgumentError(L, i, "integer");
        return static_cast<T>(v);
    }
    static bool Is(lua_State* L, int i) {
        int isNumber = 0;
        lua_tointegerx(L, i, &isNumber);
        return isNumber != 0 && lua_type(L, i) == LUA_TNUMBER;
    }
};

template <typename T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static T Get(lua_State* L, int i) { return static_cast<T>(Stack<std::int64_t>::Get(L, i)); }
    static bool Is(lua_State* L, int i) { return Stack<std::int64_t>::Is(L, i); }
};

template <typename T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static T Get(lua_State* L, int i) {
        int isNumber = 0;
        const lua_Number v = lua_tonumberx(L, i, &isNumber);
        if (!isNumber || lua_type(L, i) != LUA_TNUMBER) ArgumentError(L, i, "number");
        return static_cast<T>(v);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
};

// Strings are byte strings both ways (byte arrays cross as Lua strings). nil is not a string:
// std::optional<std::string> tells nil from "".
template <>
struct Stack<std::string> {
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TSTRING && lua_type(L, i) != LUA_TNUMBER) ArgumentError(L, i, "string");
        std::size_t len = 0;
        const char* s = lua_tolstring(L, i, &len);
        return std::string(s, len);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

// A view of an argument stays valid while the call runs (the string is on the stack).
template <>
struct Stack<std::string_view> {
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
    static std::string_view Get(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TSTRING) ArgumentError(L, i, "string");
        std::size_t len = 0;
        const char* s = lua_tolstring(L, i, &len);
        return std::string_view(s, len);
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<const char*> {
    static void Push(lua_State* L, const char* v) {
        if (v) lua_pushstring(L, v);
        else lua_pushnil(L);
    }
};

template <std::size_t N>
struct Stack<char[N]> {
    static void Push(lua_State* L, const char (&v)[N]) { lua_pushlstring(L, v, N - 1); }
};

template <typename T>
struct Stack<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v) Stack<T>::Push(L, *v);
        else lua_pushnil(L);
    }
    static std::optional<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Stack<T>::Get(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::Is(L, i); }
};

// Lists cross as sequence tables, by copy.
template <typename T>
struct Stack<std::vector<T>> {
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (std::size_t k = 0; k < v.size(); ++k) {
            Stack<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(k + 1));
        }
    }
    static std::vector<T> Get(lua_State* L, int i) {
        if (!lua_istable(L, i)) ArgumentError(L, i, "table");
        const int abs = lua_absindex(L, i);
        std::vector<T> out;
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, abs));
        out.reserve(static_cast<std::size_t>(n));
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_rawgeti(L, abs, k);
            out.push_back(Stack<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
};

// Maps reach Lua as tables, by copy (a map that Lua should fill needs a view of the live one instead).
template <typename K, typename V, typename C, typename A>
struct Stack<std::map<K, V, C, A>> {
    static void Push(lua_State* L, const std::map<K, V, C, A>& v) {
        lua_createtable(L, 0, static_cast<int>(v.size()));
        for (const auto& [key, value] : v) {
            Stack<K>::Push(L, key);
            Stack<V>::Push(L, value);
            lua_rawset(L, -3);
        }
    }
};

}  // namespace Scripting
