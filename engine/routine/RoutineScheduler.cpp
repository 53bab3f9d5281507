/*
 * Runs routines cooperatively: Start runs one up to its first wait, and each Tick resumes those
 * whose wait is over. Awaiting calls Suspend, which stores the innermost coroutine and its wait in
 * the task for IsReady and Resume to use. Stopping only sets a flag; Reap later removes stopped
 * and finished tasks and destroys their frames. The running and ticking_ flags hold that back
 * while a frame or the list is in use.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Engine {

namespace routine_detail {

void Suspend(RoutineTask* task, std::coroutine_handle<> h, WaitState wait) {
    // The innermost routine is stored, so a nested step resumes directly; its final suspend then
    // passes control back to the routine awaiting it.
    task->current = h;
    task->wait = std::move(wait);
}

int CurrentFrame() { return Time::frameCount(); }
double ScaledTime() { return Time::timeAsDouble(); }
double RealTime() { return Time::realtimeSinceStartup(); }

}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, LifeTokenPtr ownerToken) {
    auto task = std::make_unique<RoutineTask>();
    task->id = ++nextId_;
    task->top = routine.Release();
    // An empty routine gets the zero handle, which tests as false.
    if (!task->top) return {};
    task->top.promise().task = task.get();
    task->current = task->top;
    task->owner = owner;
    task->ownerToken = std::move(ownerToken);
    // Refers to the task itself, not to its slot, so it stays valid when the routine starts others
    // and the vector grows.
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    const RoutineHandle handle{ref.id};
    // A routine that never waits is finished and reaped before Start returns; its handle is
    // non-zero but IsRunning reports false.
    Resume(ref);
    Reap();
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id == handle.id) task->stopped = true;
    }
    Reap();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& task : tasks_) {
        if (task->owner == owner) task->stopped = true;
    }
    Reap();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& t) { return t->id == handle.id && !t->stopped && !t->top.done(); });
}

bool RoutineScheduler::IsReady(const RoutineTask& task) const {
    const WaitState& wait = task.wait;
    switch (wait.kind) {
        case WaitState::Kind::None: return true;
        // A wait begun in frame 10 is over in frame 11 at the earliest, even if checked again in
        // frame 10.
        case WaitState::Kind::NextFrame: return Time::frameCount() > wait.frame;
        case WaitState::Kind::ScaledTime: return Time::timeAsDouble() >= wait.until;
        case WaitState::Kind::RealTime: return Time::realtimeSinceStartup() >= wait.until;
        case WaitState::Kind::Predicate: return wait.predicate();
        case WaitState::Kind::Operation: return !wait.operation || wait.operation->isDone();
    }
    return true;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // Cleared before resuming, because the routine records its next wait during resume; clearing
    // afterwards would erase it.
    task.wait = {};
    task.running = true;
    task.current.resume();
    task.running = false;
    // Only the outermost routine's exception is logged; a nested one is rethrown into its parent,
    // which may handle it.
    if (task.top.done() && task.top.promise().exception) {
        try {
            std::rethrow_exception(task.top.promise().exception);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::Write(LogType::Exception, "Exception: unknown exception escaped a routine", "");
        }
    }
}

void RoutineScheduler::Tick() {
    ticking_ = true;
    // Index loop: routines started during the walk are appended and wait for the next frame.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.stopped || task.top.done()) continue;
        // Tested before the wait, so a predicate that uses the owner is not called once the owner
        // is gone.
        if (task.ownerToken && !task.ownerToken->alive.load(std::memory_order_relaxed)) {
            task.stopped = true;
            continue;
        }
        bool ready = false;
        try {
            ready = IsReady(task);
        } catch (const std::exception& e) {
            Debug::LogException(e);
            // A throwing predicate ends only its own routine; the walk goes on.
            task.stopped = true;
        }
        if (ready) Resume(task);
    }
    ticking_ = false;
    Reap();
}

void RoutineScheduler::Reap() {
    // A running routine may stop itself: its frame goes only once it has suspended. The list
    // is not compacted while Tick walks it.
    if (ticking_) return;
    // Partitioning keeps the removed tasks intact for the move below, which remove_if would not,
    // and being stable it keeps the resume order.
    const auto kept = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& task) {
        return !(task->stopped || task->top.done()) || task->running;
    });
    std::vector<std::unique_ptr<RoutineTask>> finished(std::make_move_iterator(kept),
                                                       std::make_move_iterator(tasks_.end()));
    tasks_.erase(kept, tasks_.end());
    // Frames go after the list is consistent again: a frame's locals may complete an operation
    // (a cancelled value routine) whose handlers start or stop routines.
    for (const auto& task : finished) task->top.destroy();
}

void RoutineScheduler::Clear() {
    // Again while it frees something: a cancelled routine's handlers may start new ones.
    for (std::size_t before = tasks_.size() + 1; !tasks_.empty() && tasks_.size() < before;) {
        // If 3 tasks are freed and their handlers start 1, the loop runs again as 1 < 3. A pass
        // that does not shrink the list ends it, for instance when the only task left is running
        // and must be kept.
        before = tasks_.size();
        for (auto& task : tasks_) task->stopped = true;
        Reap();
    }
}

}  // namespace Engine
