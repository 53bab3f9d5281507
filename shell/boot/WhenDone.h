#pragma once

#include <functional>
#include <memory>

#include "engine/routine/AsyncOperation.h"

// Calls `done` once the operation has finished: at once when it already has (a content load
// served from memory finishes inside the call that starts it), else from its completed event.
template <typename Operation>
void WhenDone(const std::shared_ptr<Operation>& operation, std::function<void()> done) {
    if (operation->isDone()) {
        done();
        return;
    }
    operation->completed().Add([done = std::move(done)](Engine::AsyncOperation&) { done(); });
}
