#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routine/AsyncOperation.h"

namespace Engine {

struct RoutineTask;

// What every routine frame carries, whatever it produces: the task it runs in, the routine
// awaiting it, and the exception that ended it.
struct RoutinePromiseBase {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { exception = std::current_exception(); }
};

// A routine that resumes across frames: a C++20 coroutine returning Routine. Inside it,
// co_await NextFrame{}, WaitSeconds{s}, WaitRealtime{s}, WaitUntil{pred}, an async operation,
// another Routine or a ValueRoutine<T> (a nested step; its exception propagates to the awaiting
// routine). Take parameters by value: the frame outlives the caller's locals.
class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        void return_void() {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume();
    };
    NestedAwaiter operator co_await() & { return {handle_}; }
    NestedAwaiter operator co_await() && { return {handle_}; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// What a suspended routine waits for.
struct WaitState {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Predicate, Operation };
    Kind kind = Kind::None;
    int frame = 0;
    double until = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
};

struct RoutineTask {
    std::uint64_t id = 0;
    Routine::Handle top;
    std::coroutine_handle<> current;
    WaitState wait;
    const void* owner = nullptr;  // the Behaviour it belongs to, or null for the engine
    std::shared_ptr<struct LifeToken> ownerToken;
    bool running = false;
    bool stopped = false;
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
void Suspend(RoutineTask* task, std::coroutine_handle<> h, WaitState wait);
int CurrentFrame();
double ScaledTime();
double RealTime();
}  // namespace routine_detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::Suspend(h.promise().task, h, {WaitState::Kind::NextFrame, routine_detail::CurrentFrame(), 0, {}, {}});
    }
    void await_resume() const noexcept {}
};

// Waits in scaled game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::Suspend(h.promise().task, h, {WaitState::Kind::ScaledTime, 0, routine_detail::ScaledTime() + seconds, {}, {}});
    }
    void await_resume() const noexcept {}
};

// Waits in real time, unaffected by the time scale.
struct WaitRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::Suspend(h.promise().task, h, {WaitState::Kind::RealTime, 0, routine_detail::RealTime() + seconds, {}, {}});
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::Suspend(h.promise().task, h, {WaitState::Kind::Predicate, 0, 0, predicate, {}});
    }
    void await_resume() const noexcept {}
};

template <typename T>
    requires std::is_base_of_v<AsyncOperation, T>
struct OperationAwaiter {
    std::shared_ptr<T> operation;
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        routine_detail::Suspend(h.promise().task, h, {WaitState::Kind::Operation, 0, 0, {}, operation});
    }
    std::shared_ptr<T> await_resume() const noexcept { return operation; }
};

template <typename T>
    requires std::is_base_of_v<AsyncOperation, T>
OperationAwaiter<T> operator co_await(std::shared_ptr<T> operation) {
    return {std::move(operation)};
}

}  // namespace Engine
