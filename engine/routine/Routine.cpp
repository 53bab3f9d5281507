/*
 * Gives each coroutine frame a single owner, which destroys it unless Release or a move has handed
 * it on.
 */
#include "engine/routine/Routine.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::NestedAwaiter::await_resume() {
    // Throws inside the awaiting routine, which can catch it.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

}  // namespace Engine
