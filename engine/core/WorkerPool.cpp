/*
 * Runs submitted tasks on threads whose number grows with demand up to a maximum and shrinks to a
 * minimum when idle. Submit queues a task and starts a worker if too few are waiting; Run takes
 * tasks in order and retires after an idle timeout. One mutex guards the queue, the thread lists
 * and the counters. Shutdown stops new work, lets the workers empty the queue and joins them.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

// An exception leaving a thread's function would end the process, so it is caught and logged here.
void RunLogged(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("A worker task threw something that is not a std::exception");
    }
}

// Called from the initialiser list, so bad limits throw before a thread is started.
int CheckedMax(int minThreads, int maxThreads) {
    if (minThreads < 0 || maxThreads < 1 || maxThreads < minThreads) {
        throw std::invalid_argument("WorkerPool needs 0 <= minThreads <= maxThreads and maxThreads >= 1");
    }
    return maxThreads;
}

}  // namespace

WorkerPool::WorkerPool(int minThreads, int maxThreads, std::chrono::milliseconds idleTimeout)
    : minThreads_(minThreads), maxThreads_(CheckedMax(minThreads, maxThreads)), idleTimeout_(idleTimeout) {
    const std::lock_guard lock(mutex_);
    // A worker that cannot be started now is started by a later Submit.
    for (int i = 0; i < minThreads_; ++i) StartWorker();
}

WorkerPool::~WorkerPool() {
    Shutdown();
}

WorkerPool& WorkerPool::Shared() {
    // hardware_concurrency() may return 0 when unknown, and then the maximum is 4; with 8 it is
    // 16.
    static WorkerPool pool(2, std::max(4, 2 * static_cast<int>(std::thread::hardware_concurrency())));
    return pool;
}

bool WorkerPool::Submit(std::function<void()> task) {
    std::vector<std::thread> retired;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(task));
        // The queue already includes the new task. With two idle workers, the first two tasks
        // waiting start nobody and the third asks for a new worker.
        const bool needsWorker = queue_.size() > static_cast<std::size_t>(idle_);
        // If the start fails while other workers exist, the task stays queued for them.
        if (needsWorker && workers_.size() < static_cast<std::size_t>(maxThreads_) && !StartWorker() &&
            workers_.empty()) {
            queue_.pop_back();  // nobody would ever run it
            return false;
        }
        // Retired threads are taken out under the lock but joined after it, so others are not held
        // up by the join.
        retired.swap(finished_);
    }
    wake_.notify_one();
    for (std::thread& thread : retired) thread.join();
    return true;
}

void WorkerPool::Shutdown() {
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        // Workers no longer touch their list entry once stopping_ is set (see ShouldRetire).
        for (std::thread& worker : workers_) threads.push_back(std::move(worker));
        workers_.clear();
        for (std::thread& worker : finished_) threads.push_back(std::move(worker));
        finished_.clear();
    }
    wake_.notify_all();
    // Returns only after the queued tasks have run too. A repeated call finds both lists empty.
    for (std::thread& thread : threads) thread.join();
}

int WorkerPool::availableThreads() const {
    const std::lock_guard lock(mutex_);
    // Queued tasks count as taken: with a maximum of 4, 3 busy and 2 queued, the result is 0, not
    // -1.
    return std::max(0, maxThreads_ - busy_ - static_cast<int>(queue_.size()));
}

int WorkerPool::threadCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(workers_.size());
}

// The caller must hold mutex_.
bool WorkerPool::StartWorker() {
    const auto self = workers_.emplace(workers_.end());
    try {
        // The new thread blocks on mutex_ (held here) until its list entry is filled in.
        *self = std::thread([this, self] { Run(self); });
        return true;
    } catch (const std::system_error& e) {
        workers_.erase(self);
        Debug::LogError(std::string("WorkerPool cannot start a worker: ") + e.what());
        return false;
    }
}

// Repeats the checks after the timed wait, as the number of workers may have dropped below the
// limit meanwhile.
bool WorkerPool::ShouldRetire() const {
    return !stopping_ && queue_.empty() && workers_.size() > static_cast<std::size_t>(minThreads_);
}

bool WorkerPool::WaitForWork(std::unique_lock<std::mutex>& lock) {
    const auto hasWork = [this] { return stopping_ || !queue_.empty(); };
    ++idle_;
    bool woken = true;
    // Only workers above the minimum wait with a timeout; the others sleep until there is work or
    // a shutdown.
    if (workers_.size() > static_cast<std::size_t>(minThreads_)) {
        woken = wake_.wait_for(lock, idleTimeout_, hasWork);
    } else {
        wake_.wait(lock, hasWork);
    }
    --idle_;
    return woken;
}

void WorkerPool::Run(WorkerList::iterator self) {
    std::unique_lock lock(mutex_);
    while (true) {
        // The queue is tested before stopping_, so tasks accepted before a shutdown still run.
        if (queue_.empty()) {
            if (stopping_) return;
            if (!WaitForWork(lock) && ShouldRetire()) {
                // A thread cannot join itself, so it leaves its handle for the next Submit or
                // Shutdown to join.
                finished_.push_back(std::move(*self));
                workers_.erase(self);
                return;
            }
            continue;
        }
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        // Runs the task unlocked, so other workers proceed and the task itself may call Submit.
        lock.unlock();
        RunLogged(task);
        task = nullptr;  // its captures go before the lock is taken again
        lock.lock();
        --busy_;
    }
}

}  // namespace Engine
