/*
 * Settles a started routine's outcome once: each step returns early when the operation is done, so
 * the first result stands. Status and exception are set before Fail or Complete raises completed,
 * so handlers already see them.
 */
#include "engine/routine/RoutineOperation.h"

#include "engine/core/Runtime.h"
#include "engine/routine/RoutineScheduler.h"

namespace Engine {

void RoutineOperation::Cancel() {
    if (isDone()) return;
    // Stopping can destroy the frame and thereby finish this operation; MarkCancelled then does
    // nothing.
    if (Runtime* runtime = Runtime::Current()) runtime->routines().Stop(routine_);
    MarkCancelled();  // a routine that cancels itself goes only once it suspends
}

void RoutineOperation::FailWith(std::exception_ptr exception) {
    if (isDone()) return;
    status_ = Status::Failed;
    exception_ = exception;
    std::string message = "The routine failed";
    try {
        // An exception_ptr can only be inspected by rethrowing it; types outside std::exception
        // keep the general message.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Fail(message);
}

void RoutineOperation::MarkCancelled() {
    if (isDone()) return;
    status_ = Status::Cancelled;
    exception_ = std::make_exception_ptr(RoutineCancelled());
    Fail(RoutineCancelled().what());
}

void RoutineOperation::MarkSucceeded() {
    if (isDone()) return;
    status_ = Status::Succeeded;
    Complete();
}

void RoutineOperation::ThrowUnlessSucceeded() const {
    if (status_ == Status::Succeeded) return;
    if (exception_) std::rethrow_exception(exception_);
    throw std::logic_error("The routine has not finished yet");
}

}  // namespace Engine
