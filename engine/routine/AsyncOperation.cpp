#include "engine/routine/AsyncOperation.h"

namespace Engine {

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    completed_.Invoke(*this);
    // Raised only once: let go of the handlers, which often hold this operation themselves.
    completed_.Clear();
}

void AsyncOperation::Fail(std::string error) {
    if (done_) return;
    error_ = error.empty() ? "failed" : std::move(error);
    Complete();
}

}  // namespace Engine
