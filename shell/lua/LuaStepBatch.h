#pragma once

#include <exception>
#include <string>
#include <utility>

#include "scripting/lua/LuaFunction.h"
#include "scripting/lua/Stack.h"

// Runs a pass of update steps inside one protected call instead of one per step: the pass pays
// for the message handler and the protected frame once. Inside a pass, Call runs a Lua function
// with a plain call, so a Lua error ends the whole pass (the later steps are skipped) and arrives
// as one LuaException with the traceback of the failing step. Outside a pass Call is
// LuaFunction::Call. Main thread only.
class LuaStepBatch {
public:
    template <typename Body>
    static void Run(lua_State* L, Body& body);

    template <typename... Args>
    static void Call(const Scripting::LuaFunction& fn, const Args&... args);

private:
    template <typename Body>
    static int Trampoline(lua_State* L);
    static lua_State*& Active();
};

template <typename Body>
void LuaStepBatch::Run(lua_State* L, Body& body) {
    lua_pushlightuserdata(L, &body);
    lua_pushcclosure(L, &Trampoline<Body>, 1);
    Scripting::ProtectedCall(L, 0, 0);
}

template <typename Body>
int LuaStepBatch::Trampoline(lua_State* L) {
    std::string failure;
    {
        struct Scope {
            lua_State* outer;
            ~Scope() { Active() = outer; }
        } scope{std::exchange(Active(), L)};
        try {
            (*static_cast<Body*>(lua_touserdata(L, lua_upvalueindex(1))))();
        } catch (const std::exception& e) {
            failure = e.what();  // a C++ error: raised as a Lua error once the frames above are gone
        }
    }
    if (!failure.empty()) return luaL_error(L, "%s", failure.c_str());
    return 0;
}

template <typename... Args>
void LuaStepBatch::Call(const Scripting::LuaFunction& fn, const Args&... args) {
    lua_State* L = fn.ref().state();
    if (!L || Active() != L) {
        fn.Call(args...);
        return;
    }
    fn.ref().Push();
    (Scripting::Stack<std::decay_t<Args>>::Push(L, args), ...);
    lua_call(L, static_cast<int>(sizeof...(Args)), 0);
}
