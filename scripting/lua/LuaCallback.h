#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/LifeToken.h"
#include "scripting/lua/LuaFunction.h"

namespace Scripting {

// The identity of a handler made from a Lua function: equal when the functions are raw-equal.
class LuaHandlerIdentity : public Engine::HandlerIdentity {
public:
    explicit LuaHandlerIdentity(LuaFunction fn) : fn_(std::move(fn)) {}
    bool Equals(const Engine::HandlerIdentity& other) const override {
        const auto* lua = dynamic_cast<const LuaHandlerIdentity*>(&other);
        return lua && lua->fn_ == fn_;
    }

private:
    LuaFunction fn_;
};

// A Lua function called from C++. It is not called once its environment is gone or its owner
// (when given) has died; a Lua error propagates as LuaException to whoever raised it.
template <typename... Args>
class LuaCallback {
public:
    explicit LuaCallback(LuaFunction fn, Engine::LifeTokenPtr owner = nullptr)
        : fn_(std::move(fn)), owner_(std::move(owner)) {}

    void operator()(Args... args) const {
        if (owner_ && !owner_->alive.load(std::memory_order_relaxed)) return;
        if (!fn_) return;
        const LuaFunction fn = fn_;  // the call may replace or clear what holds this callback
        fn.Call(args...);
    }

    const LuaFunction& function() const { return fn_; }

private:
    LuaFunction fn_;
    Engine::LifeTokenPtr owner_;
};

template <typename R, typename... A>
struct Stack<std::function<R(A...)>> {
    static std::function<R(A...)> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_isfunction(L, i)) ArgumentError(L, i, "function");
        LuaFunction fn(L, i);
        if constexpr (std::is_void_v<R>) {
            return LuaCallback<A...>(std::move(fn));
        } else {
            return [fn = std::move(fn)](A... args) -> R { return fn.Call<R>(args...); };
        }
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
};

template <>
struct Stack<LuaFunction> {
    static void Push(lua_State* L, const LuaFunction& fn) { fn.ref().PushOn(L); }
    static LuaFunction Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_isfunction(L, i)) ArgumentError(L, i, "function");
        return LuaFunction(L, i);
    }
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
};

}  // namespace Scripting
