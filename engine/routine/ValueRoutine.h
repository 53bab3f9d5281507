#pragma once

#include <coroutine>
#include <optional>
#include <utility>

#include "engine/routine/Routine.h"

namespace Engine {

// A routine that produces a value: `co_return value;`. It waits like any Routine (NextFrame,
// WaitSeconds, operations, nested routines). Another routine awaits it as a nested step,
// `T value = co_await Produce();` (its exception propagates there); StartRoutine runs it on
// its own and gives a RoutineResult<T> that C++ and Lua can wait for.
template <typename T>
class ValueRoutine {
public:
    struct promise_type : RoutinePromiseBase {
        std::optional<T> value;

        ValueRoutine get_return_object() { return ValueRoutine(Handle::from_promise(*this)); }
        template <typename V>
        void return_value(V&& produced) {
            value.emplace(std::forward<V>(produced));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    ValueRoutine(ValueRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ValueRoutine& operator=(ValueRoutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ValueRoutine(const ValueRoutine&) = delete;
    ~ValueRoutine() {
        if (handle_) handle_.destroy();
    }

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        T await_resume() {
            if (child.promise().exception) std::rethrow_exception(child.promise().exception);
            return std::move(*child.promise().value);
        }
    };
    NestedAwaiter operator co_await() && { return {handle_}; }

private:
    explicit ValueRoutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace Engine
