/*
 * Runs delayed callbacks, each on its own thread, and keeps the threads in one process-wide pool
 * that joins them. A worker sleeps on the pool's condition variable, runs its task and raises its
 * done flag; a later Run joins the workers whose flag is up. One mutex guards the worker list and
 * the stopping flag.
 */
#include "shell/sdk/VendorThreads.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "shell/sdk/AndroidHost.h"

namespace {

struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;  // stopping: sleeping tasks give up their wait
    bool stopping = false;
    std::vector<Worker> workers;

    ~Pool() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        JoinAll();
    }

    // Joins outside the lock, because the tasks need it for Sleep and Run. Loops because a joined
    // task may have added workers: if A starts B, the first pass joins A and the second finds B.
    // Must not be called from a task, since a thread cannot join itself.
    void JoinAll() {
        for (;;) {
            std::vector<Worker> batch;
            {
                const std::lock_guard lock(mutex);
                if (workers.empty()) return;
                batch.swap(workers);
            }
            for (Worker& worker : batch) worker.thread.join();
        }
    }

    // False when the process began to exit during the wait.
    // Joins the threads whose task has ended, so a long run does not keep them. Under the lock.
    void ReapFinished() {
        std::erase_if(workers, [](Worker& worker) {
            if (!worker.done->load()) return false;
            worker.thread.join();
            return true;
        });
    }

    bool Sleep(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value: false after the full delay, so the task runs;
        // true once stopping is set, so it is dropped.
        return !wake.wait_for(lock, delay, [&] { return stopping; });
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

void RunLogged(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[Vendor] a stand-in callback failed: ") + e.what());
    }
}

}  // namespace

void VendorThreads::Run(std::chrono::milliseconds delay, std::function<void()> task) {
    Pool& pool = ThePool();
    // Held until the worker is listed; the new thread cannot pass Sleep before that.
    const std::lock_guard lock(pool.mutex);
    if (pool.stopping) return;
    pool.ReapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([&pool, delay, done, task = std::move(task)] {
        if (pool.Sleep(delay)) RunLogged(task);
        done->store(true);
    });
    pool.workers.push_back({std::move(thread), std::move(done)});
}

void VendorThreads::WaitAll() { ThePool().JoinAll(); }

std::chrono::milliseconds VendorThreads::ProfileDelay() {
    return std::chrono::milliseconds(AndroidHost::profile()->vendors.vendorDelayMs);
}
