#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

struct QueueState {
    std::atomic<std::thread::id> mainThread{};
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

// Never destroyed: workers and static destructors may still post while the process exits.
QueueState& State() {
    static QueueState* const state = new QueueState;
    return *state;
}

void RunLogged(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("A main-thread task threw something that is not a std::exception");
    }
}

}  // namespace

void MainThreadQueue::BindMainThread() {
    State().mainThread.store(std::this_thread::get_id());
}

bool MainThreadQueue::IsMainThread() {
    return State().mainThread.load() == std::this_thread::get_id();
}

void MainThreadQueue::Post(std::function<void()> task) {
    QueueState& state = State();
    const std::lock_guard lock(state.mutex);
    state.pending.push_back(std::move(task));
}

int MainThreadQueue::Drain() {
    QueueState& state = State();
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(state.mutex);
        batch.swap(state.pending);
    }
    for (const auto& task : batch) RunLogged(task);
    const int ran = static_cast<int>(batch.size());
    // Hand the buffer back so a steady trickle of posts does not allocate every frame.
    batch.clear();
    const std::lock_guard lock(state.mutex);
    if (state.pending.empty()) state.pending.swap(batch);
    return ran;
}

void MainThreadQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    QueueState& state = State();
    {
        const std::lock_guard lock(state.mutex);
        dropped.swap(state.pending);
    }
    // The tasks' captures are destroyed here, outside the lock, in case one of them posts.
}

}  // namespace Engine
