#pragma once

#include <string>
#include <tuple>

#include "scripting/lua/LuaException.h"
#include "scripting/lua/LuaRef.h"
#include "scripting/lua/Stack.h"

namespace Scripting {

// Runs a protected call of the function (and its arguments) pushed at the stack top; a Lua
// error throws LuaException with the message and the traceback.
void ProtectedCall(lua_State* L, int argCount, int resultCount);

// A Lua function held from C++. Two made from the same Lua function are equal.
class LuaFunction {
public:
    LuaFunction() = default;
    explicit LuaFunction(LuaRef ref) : ref_(std::move(ref)) {}
    LuaFunction(lua_State* L, int index) : ref_(L, index) {}

    explicit operator bool() const { return ref_.isValid() && ref_.type() == LUA_TFUNCTION; }
    bool operator==(const LuaFunction& other) const { return ref_ == other.ref_; }
    const LuaRef& ref() const { return ref_; }

    // Calls with the arguments; R may be void or any type the stack converts. Throws
    // LuaException for a Lua error, std::logic_error when the function is empty.
    template <typename R = void, typename... Args>
    R Call(const Args&... args) const;

private:
    lua_State* PushSelf() const;
    LuaRef ref_;
};

template <typename R, typename... Args>
R LuaFunction::Call(const Args&... args) const {
    lua_State* L = PushSelf();
    (Stack<std::decay_t<Args>>::Push(L, args), ...);
    if constexpr (std::is_void_v<R>) {
        ProtectedCall(L, static_cast<int>(sizeof...(Args)), 0);
    } else {
        ProtectedCall(L, static_cast<int>(sizeof...(Args)), 1);
        // Outside any protected call here: a wrong result type must not raise a Lua error.
        if constexpr (std::is_same_v<R, bool>) {
            const bool result = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
            return result;
        } else {
            if (!Stack<R>::Is(L, -1)) {
                std::string got = luaL_typename(L, -1);
                lua_pop(L, 1);
                throw LuaException("a Lua function returned a " + got + " where another type was expected", "");
            }
            R result = Stack<R>::Get(L, -1);
            lua_pop(L, 1);
            return result;
        }
    }
}

}  // namespace Scripting
