/*
 * Keeps Lua values alive from C++ through registry slots. A reference to a non-nil value owns one
 * slot, taken with luaL_ref and given back in Release, and shares the environment's token. Pushing
 * and releasing reach the state through that token, so they leave Lua alone once it is cleared.
 */
#include "scripting/lua/LuaRef.h"

#include <utility>

#include "scripting/lua/LuaEnv.h"

namespace Scripting {

StateTokenPtr TokenOf(lua_State* L) {
    LuaEnv* env = LuaEnv::From(L);
    return env ? env->token() : nullptr;
}

LuaRef::LuaRef(lua_State* L, int index) : token_(TokenOf(L)) {
    if (!token_ || lua_isnoneornil(L, index)) {
        ref_ = LUA_REFNIL;
        return;
    }
    // luaL_ref pops what it stores, so a duplicate is pushed to leave the caller's value in place.
    lua_pushvalue(L, index);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

// The copy gets a slot of its own, so either reference can be released without affecting the
// other.
LuaRef::LuaRef(const LuaRef& other) : token_(other.token_) {
    if (lua_State* L = other.Push()) {
        ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
        ref_ = LUA_REFNIL;
    }
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
    if (this != &other) {
        LuaRef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : token_(std::move(other.token_)), ref_(std::exchange(other.ref_, LUA_NOREF)) {}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
    if (this != &other) {
        Release();
        token_ = std::move(other.token_);
        ref_ = std::exchange(other.ref_, LUA_NOREF);
    }
    return *this;
}

LuaRef::~LuaRef() { Release(); }

void LuaRef::Release() {
    if (token_ && token_->L && ref_ != LUA_NOREF && ref_ != LUA_REFNIL) luaL_unref(token_->L, LUA_REGISTRYINDEX, ref_);
    ref_ = LUA_NOREF;
    token_.reset();
}

lua_State* LuaRef::Push() const {
    if (!token_ || !token_->L) return nullptr;
    lua_State* L = token_->L;
    if (ref_ == LUA_NOREF || ref_ == LUA_REFNIL) lua_pushnil(L);
    else lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    return L;
}

void LuaRef::PushOn(lua_State* L) const {
    // The registry is shared by every thread of an environment.
    if (isValid() && TokenOf(L) == token_) lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    else lua_pushnil(L);
}

// LUA_TNONE means there is no state to ask; an empty reference in a live environment gives
// LUA_TNIL.
int LuaRef::type() const {
    lua_State* L = Push();
    if (!L) return LUA_TNONE;
    const int t = lua_type(L, -1);
    lua_pop(L, 1);
    return t;
}

// Slots differ even for the same value, so the values themselves are compared. Two invalid
// references are equal; an invalid and a valid one are not.
bool LuaRef::operator==(const LuaRef& other) const {
    if (!isValid() || !other.isValid()) return !isValid() && !other.isValid();
    if (token_->L != other.token_->L) return false;
    lua_State* L = Push();
    other.Push();
    const bool equal = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return equal;
}

}  // namespace Scripting
