#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "scripting/lua/ObjectStack.h"
#include "scripting/lua/Stack.h"

// One element of the argument array that shell code passes into Lua by script and function name
// (LuaManager::HostCallLuaMethod): nil, a boolean, an integer, a number, a string or an engine object.
using HostCallArgument =
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Engine::Ref<Engine::Object>>;
// The array reaches Lua as a sequence table.
using HostCallArguments = std::vector<HostCallArgument>;

namespace Scripting {

template <>
struct Stack<HostCallArgument> {
    static void Push(lua_State* L, const HostCallArgument& value) {
        std::visit(
            [L](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    lua_pushnil(L);
                else
                    Stack<V>::Push(L, v);
            },
            value);
    }
    static HostCallArgument Get(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TNONE:
            case LUA_TNIL:
                return std::monostate{};
            case LUA_TBOOLEAN:
                return lua_toboolean(L, i) != 0;
            case LUA_TNUMBER:
                if (lua_isinteger(L, i)) return static_cast<std::int64_t>(lua_tointeger(L, i));
                return static_cast<double>(lua_tonumber(L, i));
            case LUA_TSTRING:
                return Stack<std::string>::Get(L, i);
            default:
                return Stack<Engine::Ref<Engine::Object>>::Get(L, i);
        }
    }
    static bool Is(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TNONE:
            case LUA_TNIL:
            case LUA_TBOOLEAN:
            case LUA_TNUMBER:
            case LUA_TSTRING:
                return true;
            case LUA_TUSERDATA:
                return Stack<Engine::Object*>::Is(L, i);
            default:
                return false;
        }
    }
};

}  // namespace Scripting
