#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/routine/RoutineResult.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/ValueRoutine.h"

namespace Engine {

namespace routine_detail {

// Lives in the delivering frame: when the frame is destroyed before the routine ended (it was
// stopped), the result ends as cancelled. A done result ignores it.
template <typename T>
struct CancelOnUnwind {
    std::shared_ptr<RoutineResult<T>> result;
    ~CancelOnUnwind() { result->MarkCancelled(); }
};

template <typename T>
Routine Deliver(ValueRoutine<T> routine, std::shared_ptr<RoutineResult<T>> result) {
    const CancelOnUnwind<T> guard{result};
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await std::move(routine));
    } catch (...) {
        error = std::current_exception();
    }
    // Outside the try: a completion handler's exception is its own.
    if (error)
        result->FailWith(error);
    else
        result->Succeed(std::move(*value));
}

}  // namespace routine_detail

// Starts a value routine at once (it runs to its first wait) and returns its result. With an
// owner it is one of the owner's routines and stops with it (StopCoroutine(result->routine())
// works too); without one it belongs to the engine and runs until it ends or is cancelled.
// When it cannot start (no engine runs, or the owner is inactive) the result has failed.
template <typename T>
RoutineResultPtr<T> StartRoutine(ValueRoutine<T> routine, Behaviour* owner = nullptr) {
    auto result = std::make_shared<RoutineResult<T>>();
    Routine frame = routine_detail::Deliver(std::move(routine), result);
    RoutineHandle handle;
    if (owner)
        handle = owner->StartCoroutine(std::move(frame));
    else if (Runtime* runtime = Runtime::Current())
        handle = runtime->routines().Start(std::move(frame), nullptr, nullptr);
    result->SetRoutine(handle);
    if (!handle && !result->isDone())
        result->FailWith(std::make_exception_ptr(
            std::runtime_error("The routine could not be started: no engine runs or its owner is inactive")));
    return result;
}

}  // namespace Engine
