/*
 * Brings a content operation to its end. The status, and on failure the exception, is set before
 * the base class is told, so code that reacts to completion already finds both in place.
 */
#include "engine/bundles/ContentOperation.h"

#include <stdexcept>

namespace Engine {

float ContentOperationBase::percentComplete() const {
    // Success overrides the source, which may still report 0 when there was nothing to transfer.
    if (status_ == OperationStatus::Succeeded) return 1.0f;
    return progressSource_ ? progressSource_() : progress();
}

void ContentOperationBase::FailWith(std::exception_ptr exception) {
    exception_ = std::move(exception);
    status_ = OperationStatus::Failed;
    // The error text names every step of the chain, outermost first.
    std::string message;
    for (std::exception_ptr current = exception_; current;) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            message += (message.empty() ? "" : ": ") + std::string(e.what());
            const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            current = nested ? nested->nested_ptr() : nullptr;
        } catch (...) {
            current = nullptr;
        }
    }
    // The text is empty for a null exception or one not derived from std::exception.
    Fail(message.empty() ? "Content operation failed" : message);
}

void ContentOperationBase::MarkSucceeded() {
    status_ = OperationStatus::Succeeded;
    Complete();
}

}  // namespace Engine
