#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// Threads for background work (network tasks, file writes, decoding). minThreads workers start
// at once and stay; more are started while every worker is busy, up to maxThreads, and an extra
// worker that finds nothing to do for idleTimeout retires. Tasks are picked up in submission
// order; one that throws is logged and the worker goes on. Completions that touch engine
// objects go back through the MainThreadQueue.
class WorkerPool {
  public:
    static constexpr std::chrono::milliseconds kDefaultIdleTimeout{30000};

    WorkerPool(int minThreads, int maxThreads, std::chrono::milliseconds idleTimeout = kDefaultIdleTimeout);
    ~WorkerPool();  // Shutdown()

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: 2 workers kept, up to max(4, 2 x hardware threads).
    static WorkerPool& Shared();

    // Queues a task. False, and the task is not run, once the pool is shut down or when it has
    // no worker and cannot start one: the caller may then run the task itself.
    bool Submit(std::function<void()> task);

    // Runs what is already queued, then joins every worker. Later submits are refused.
    // Not from inside a task of this pool.
    void Shutdown();

    int minThreads() const { return minThreads_; }
    int maxThreads() const { return maxThreads_; }
    // How many more tasks would start at once if submitted now: idle workers plus the ones the
    // pool may still start, less what is already waiting. 0 means the pool is saturated.
    int availableThreads() const;
    // Workers alive now.
    int threadCount() const;

  private:
    using WorkerList = std::list<std::thread>;

    // The helpers below are called with mutex_ held.
    bool StartWorker();
    bool ShouldRetire() const;
    // False when an extra worker waited idleTimeout for nothing.
    bool WaitForWork(std::unique_lock<std::mutex>& lock);

    void Run(WorkerList::iterator self);

    const int minThreads_;
    const int maxThreads_;
    const std::chrono::milliseconds idleTimeout_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    WorkerList workers_;
    std::vector<std::thread> finished_;  // retired workers, joined by the next Submit or Shutdown
    int idle_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

}  // namespace Engine
