#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

// Base of the engine's asynchronous work handles (scene loads, web requests, content loads).
// Main thread only. A routine can co_await one (see Routine.h).
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // Raised once, on the main thread, when the operation finishes.
    Event<AsyncOperation&>& completed() { return completed_; }

    // Set when the operation finished without doing its work.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    void SetProgress(float progress) { progress_ = progress; }
    void Complete();
    void Fail(std::string error);

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
    Event<AsyncOperation&> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
