#include "shell/sdk/VendorThreads.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "shell/sdk/AndroidHost.h"

namespace {

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;  // stopping: sleeping tasks give up their wait
    bool stopping = false;
    std::vector<std::thread> threads;

    ~Pool() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        JoinAll();
    }

    void JoinAll() {
        for (;;) {
            std::vector<std::thread> batch;
            {
                const std::lock_guard lock(mutex);
                if (threads.empty()) return;
                batch.swap(threads);
            }
            for (std::thread& thread : batch) thread.join();
        }
    }

    // False when the process began to exit during the wait.
    bool Sleep(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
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
    const std::lock_guard lock(pool.mutex);
    if (pool.stopping) return;
    pool.threads.emplace_back([&pool, delay, task = std::move(task)] {
        if (pool.Sleep(delay)) RunLogged(task);
    });
}

void VendorThreads::WaitAll() { ThePool().JoinAll(); }

std::chrono::milliseconds VendorThreads::ProfileDelay() {
    return std::chrono::milliseconds(AndroidHost::profile()->vendors.vendorDelayMs);
}
