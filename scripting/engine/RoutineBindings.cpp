/*
 * Lets Lua coroutines wait for engine routines and read their outcome. The operation class carries
 * status and cancellation, a derived class for each result type adds the value, and the Lua
 * function Await polls the operation and turns its error into a Lua error.
 */
#include "scripting/engine/RoutineBindings.h"

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "scripting/lua/LuaEnv.h"

namespace Scripting {
namespace {

using Engine::RoutineOperation;

std::string StatusOf(RoutineOperation* op) {
    switch (op->status()) {
        case RoutineOperation::Status::Running:
            return "Running";
        case RoutineOperation::Status::Succeeded:
            return "Succeeded";
        case RoutineOperation::Status::Failed:
            return "Failed";
        case RoutineOperation::Status::Cancelled:
            return "Cancelled";
    }
    // Reached only if the status matches none of the cases; it keeps a value returned on every
    // path.
    return "Running";
}

bool CancelledOf(RoutineOperation* op) {
    return op->cancelled();
}
void Cancel(RoutineOperation* op) {
    op->Cancel();
}

// The loop checks isDone again after each resume, so an early resume just yields once more, and a
// finished op returns without yielding. Level 2 makes the error point at the caller of Await.
constexpr const char* kAwait = R"(
function Await(op)
    while not op.isDone do coroutine.yield(op) end
    if op.error ~= "" then error(op.error, 2) end
    return op.result
end)";

}  // namespace

void BindRoutines(LuaEnv& env) {
    ClassBinder<RoutineOperation>(env, "Engine.RoutineOperation")
        .Base<Engine::AsyncOperation>()
        .Property<&StatusOf>("status")
        .Property<&CancelledOf>("cancelled")
        .Method<&Cancel>("Cancel");
    // The result classes name RoutineOperation as their base, so they follow it.
    BindRoutineResult<bool>(env, "Engine.RoutineResultBool");
    BindRoutineResult<std::int64_t>(env, "Engine.RoutineResultInteger");
    BindRoutineResult<double>(env, "Engine.RoutineResultNumber");
    BindRoutineResult<std::string>(env, "Engine.RoutineResultString");
    BindRoutineResult<std::shared_ptr<Engine::Object>>(env, "Engine.RoutineResultObject");
    BindRoutineResult<Engine::Ref<Engine::GameObject>>(env, "Engine.RoutineResultGameObject");
    env.DoString(kAwait, "=routine support");
}

}  // namespace Scripting
