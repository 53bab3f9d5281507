#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"

namespace Engine {

// Thrown by RoutineResult::Get() for a routine that was stopped before it produced its value.
class RoutineCancelled : public std::runtime_error {
public:
    RoutineCancelled() : std::runtime_error("The routine was cancelled") {}
};

// The handle on a started value routine (see StartRoutine.h): done once the routine returned,
// failed or was cancelled. Main thread only.
//
// Rules: an exception escaping the routine fails the operation (error() is its message,
// exception() the exception itself) and is not logged: whoever waits decides. Stopping it
// (Cancel, StopCoroutine, its owner deactivated or destroyed, the engine shut down) ends it as
// Cancelled with the error "The routine was cancelled"; the routine's frame is destroyed, so its
// locals' destructors run, but no code after its current wait does.
class RoutineOperation : public AsyncOperation {
public:
    enum class Status { Running, Succeeded, Failed, Cancelled };

    Status status() const { return status_; }
    bool cancelled() const { return status_ == Status::Cancelled; }
    const std::exception_ptr& exception() const { return exception_; }
    RoutineHandle routine() const { return routine_; }

    // Stops the routine; a done operation stays as it is.
    void Cancel();

    void SetRoutine(RoutineHandle routine) { routine_ = routine; }
    void FailWith(std::exception_ptr exception);
    void MarkCancelled();

protected:
    void MarkSucceeded();
    void ThrowUnlessSucceeded() const;

private:
    Status status_ = Status::Running;
    std::exception_ptr exception_;
    RoutineHandle routine_;
};

}  // namespace Engine
