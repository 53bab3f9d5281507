#pragma once

#include <memory>
#include <string>

#include "scripting/lua/LuaHeaders.h"

namespace Scripting {

// Shared by an environment and every reference into it; cleared when the environment closes,
// so references that outlive it release nothing and call nothing.
struct StateToken {
    lua_State* L = nullptr;
};
using StateTokenPtr = std::shared_ptr<StateToken>;

StateTokenPtr TokenOf(lua_State* L);

// A strong reference to a Lua value, held in the registry. Copying makes another reference to
// the same value; two references are equal when their values are raw-equal.
class LuaRef {
public:
    LuaRef() = default;
    // References the value at index (which stays on the stack).
    LuaRef(lua_State* L, int index);
    LuaRef(const LuaRef& other);
    LuaRef& operator=(const LuaRef& other);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    ~LuaRef();

    bool isValid() const { return ref_ != LUA_NOREF && ref_ != LUA_REFNIL && token_ && token_->L; }
    // Pushes the value (nil when invalid); returns the state it was pushed on, or null.
    lua_State* Push() const;
    // Pushes the value on L, a thread of the same environment (a running coroutine): what a
    // binding hands back to Lua goes to the stack of the caller. Nil when invalid or when L
    // belongs to another environment.
    void PushOn(lua_State* L) const;
    lua_State* state() const { return token_ ? token_->L : nullptr; }
    int type() const;

    bool operator==(const LuaRef& other) const;

private:
    void Release();

    StateTokenPtr token_;
    int ref_ = LUA_NOREF;
};

}  // namespace Scripting
