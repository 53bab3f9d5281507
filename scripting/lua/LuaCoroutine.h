#pragma once

#include <memory>
#include <string>

#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"
#include "scripting/lua/LuaFunction.h"

namespace Scripting {

// How a Lua coroutine run by the engine ended.
struct LuaCoroutineOutcome : Engine::AsyncOperation {
    std::string message;    // the Lua error, when failed()
    std::string traceback;
    bool environmentGone = false;  // failed because its Lua environment was disposed meanwhile
};

// Runs fn as a Lua coroutine driven by the engine's frames. What the coroutine yields says
// how long it waits: nothing (nil) = the next frame, a number = that many seconds of game time,
// an async operation = until it is done, a function = until it returns true. The outcome
// completes when the coroutine returns or fails, also when its environment goes while it waits.
Engine::Routine RunLuaCoroutine(LuaFunction fn, std::shared_ptr<LuaCoroutineOutcome> outcome);

// Installs the Lua helper "WaitFor(x)" (= coroutine.yield(x)) and binds CS.Engine.AsyncOperation.
void BindCoroutineSupport(class LuaEnv& env);

}  // namespace Scripting
