#pragma once

#include <string>

#include "engine/routine/RoutineResult.h"
#include "scripting/lua/ClassBinder.h"

namespace Scripting {

class LuaEnv;

namespace routine_binding {
template <typename T>
const T& ResultOf(Engine::RoutineResult<T>* result) {
    return result->Get();  // a failed or cancelled routine raises its error in Lua
}
}  // namespace routine_binding

// CS.Engine.RoutineOperation (status, cancelled, Cancel(); isDone and error from AsyncOperation),
// the results of the common value types (bool, integer, number, string, engine object, game
// object) and the Lua helper Await(op): inside a coroutine, waits until op is done, then returns
// op.result or raises op.error. Needs CS.Engine.AsyncOperation bound first.
void BindRoutines(LuaEnv& env);

// A routine result of another value type: `result` reads the value (raising the routine's error
// when it failed or was cancelled).
template <typename T>
void BindRoutineResult(LuaEnv& env, std::string fullName) {
    ClassBinder<Engine::RoutineResult<T>>(env, std::move(fullName))
        .template Base<Engine::RoutineOperation>()
        .template Property<&routine_binding::ResultOf<T>>("result");
}

}  // namespace Scripting
