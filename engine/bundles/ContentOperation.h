#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/AsyncOperation.h"

namespace Engine {

enum class OperationStatus { None, Succeeded, Failed };

// A handle on work of the content system: status, percent, validity and, once failed, the
// exception chain saying why (see ContentExceptions.h). Main thread only.
class ContentOperationBase : public AsyncOperation {
public:
    OperationStatus status() const { return status_; }
    // False once the handle was released: it must not be used any more.
    bool valid() const { return valid_; }
    float percentComplete() const;
    const std::exception_ptr& operationException() const { return exception_; }

    void SetProgressSource(std::function<float()> source) { progressSource_ = std::move(source); }
    void FailWith(std::exception_ptr exception);
    void Invalidate() { valid_ = false; }

protected:
    void MarkSucceeded();

private:
    OperationStatus status_ = OperationStatus::None;
    bool valid_ = true;
    std::exception_ptr exception_;
    std::function<float()> progressSource_;
};

template <typename T>
class ContentOperation final : public ContentOperationBase {
public:
    const T& result() const { return result_; }
    void Succeed(T result) {
        result_ = std::move(result);
        MarkSucceeded();
    }

private:
    T result_{};
};

template <typename T>
using ContentHandle = std::shared_ptr<ContentOperation<T>>;

}  // namespace Engine
