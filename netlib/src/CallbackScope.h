#pragma once

#include <utility>

namespace netlib {

// Marks the current thread as running a host callback, so that calls which must not nest
// (handle_response, start-up, shutdown, configuration) can refuse.
class CallbackScope {
public:
    CallbackScope() { ++depth_; }
    ~CallbackScope() { --depth_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

    static bool Active() { return depth_ > 0; }

private:
    static inline thread_local int depth_ = 0;
};

// A host callback with its context pointer.
template <class Fn>
struct Callback {
    void* context = nullptr;
    Fn fn = nullptr;

    explicit operator bool() const { return fn != nullptr; }

    template <class... Args>
    auto operator()(Args&&... args) const {
        CallbackScope scope;
        return fn(context, std::forward<Args>(args)...);
    }
};

}  // namespace netlib
