/*
 * Checks a worker pool's sizing, queueing, shutdown and error logging through its public counts.
 * Most sizing tests submit tasks that block on a shared Gate, wait until a known number have
 * started, read the pool's counts while those workers are held, then open the gate and wait for
 * the tasks to finish. Shutdown serves as the synchronisation point elsewhere, since results are
 * read only after it has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "LogFixture.h"
#include "engine/core/WorkerPool.h"

using Engine::LogType;
using Engine::WorkerPool;

namespace {

// Holds tasks until opened and counts how many have started. Waits are bounded so that a
// broken pool fails the test instead of hanging it.
class Gate {
  public:
    // The task captures this, so the gate has to outlive it. Tests therefore wait for the finished
    // count before the gate goes out of scope.
    std::function<void()> Task() {
        return [this] {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            ++finished_;
            changed_.notify_all();
        };
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        // Nothing closes the gate again, so a task that starts after this passes straight through.
        open_ = true;
        changed_.notify_all();
    }
    bool WaitStarted(int count) {
        return WaitFor([&] { return started_ >= count; });
    }
    bool WaitFinished(int count) {
        return WaitFor([&] { return finished_ >= count; });
    }
    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }

  private:
    template <typename Predicate>
    bool WaitFor(Predicate predicate) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), predicate);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int started_ = 0;
    int finished_ = 0;
};

// Polls for pool state that no condition variable announces. After up to 30000 sleeps of 1 ms the
// predicate is asked once more, so a change during the last sleep still counts.
template <typename Predicate>
bool Eventually(Predicate predicate) {
    for (int i = 0; i < 30000 && !predicate(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return predicate();
}

class WorkerPoolTest : public EngineRuntimeTests::LogFixture {};

TEST_F(WorkerPoolTest, StartsTheMinimumAtOnceAndReportsItsCounts) {
    WorkerPool pool(2, 5);
    EXPECT_EQ(pool.minThreads(), 2);
    EXPECT_EQ(pool.maxThreads(), 5);
    EXPECT_EQ(pool.threadCount(), 2);
    EXPECT_EQ(pool.availableThreads(), 5);
}

TEST_F(WorkerPoolTest, GrowsWhileAllWorkersAreBusyButNeverBeyondTheMaximum) {
    WorkerPool pool(1, 3);
    Gate gate;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.Submit(gate.Task()));
    // Submitting does not mean running yet. Waiting for three starts pins all three workers inside
    // the gate before the counts are read.
    ASSERT_TRUE(gate.WaitStarted(3));
    EXPECT_EQ(pool.threadCount(), 3);
    EXPECT_EQ(pool.availableThreads(), 0);

    ASSERT_TRUE(pool.Submit(gate.Task()));
    ASSERT_TRUE(pool.Submit(gate.Task()));
    // Two more tasks now wait in the queue: the thread count stays at the maximum of 3 and neither
    // task has started.
    EXPECT_EQ(pool.threadCount(), 3);
    EXPECT_EQ(gate.started(), 3);
    EXPECT_EQ(pool.availableThreads(), 0);

    gate.Open();
    EXPECT_TRUE(gate.WaitFinished(5));
}

TEST_F(WorkerPoolTest, AvailableCountsIdleAndStartableWorkersLessBusyOnes) {
    WorkerPool pool(1, 4);
    Gate gate;
    ASSERT_TRUE(pool.Submit(gate.Task()));
    ASSERT_TRUE(gate.WaitStarted(1));
    // One of at most four workers is busy, which leaves 4 - 1 = 3, although only one thread needs
    // to exist.
    EXPECT_EQ(pool.availableThreads(), 3);
    gate.Open();
    ASSERT_TRUE(gate.WaitFinished(1));
    // The gate counts a task as finished while it is still running on its worker, so the pool may
    // mark that worker idle slightly later.
    EXPECT_TRUE(Eventually([&] { return pool.availableThreads() == 4; }));
}

TEST_F(WorkerPoolTest, IdleExtraWorkersRetireDownToTheMinimum) {
    WorkerPool pool(1, 3, std::chrono::milliseconds(1));
    Gate gate;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.Submit(gate.Task()));
    ASSERT_TRUE(gate.WaitStarted(3));
    gate.Open();
    ASSERT_TRUE(gate.WaitFinished(3));
    EXPECT_TRUE(Eventually([&] { return pool.threadCount() == 1; })) << pool.threadCount();

    // The pool still grows again after retiring.
    Gate second;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(pool.Submit(second.Task()));
    EXPECT_TRUE(second.WaitStarted(2));
    second.Open();
    EXPECT_TRUE(second.WaitFinished(2));
}

TEST_F(WorkerPoolTest, ShutdownRunsWhatIsQueuedJoinsAndRefusesMore) {
    WorkerPool pool(1, 1);
    std::atomic<int> ran{0};
    // One worker serves 200 quick tasks, so a backlog can build up that Shutdown has to drain
    // rather than drop.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(pool.Submit([&] { ++ran; }));
    pool.Shutdown();
    EXPECT_EQ(ran.load(), 200);
    EXPECT_EQ(pool.threadCount(), 0);
    EXPECT_FALSE(pool.Submit([&] { ++ran; }));
    EXPECT_EQ(ran.load(), 200);
}

TEST_F(WorkerPoolTest, ThrowingTaskIsLoggedAndTheWorkerGoesOn) {
    WorkerPool pool(1, 1);
    std::atomic<int> ran{0};
    ASSERT_TRUE(pool.Submit([] { throw std::runtime_error("decode failed"); }));
    ASSERT_TRUE(pool.Submit([&] { ++ran; }));
    // Joining the worker first makes both the counter and the log complete before they are read.
    pool.Shutdown();
    EXPECT_EQ(ran.load(), 1);
    const auto exceptions = sink_->linesOf(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].message, "runtime_error: decode failed");
}

TEST_F(WorkerPoolTest, SharedPoolFitsASmallMachine) {
    WorkerPool& pool = WorkerPool::Shared();
    EXPECT_EQ(&pool, &WorkerPool::Shared());
    EXPECT_EQ(pool.minThreads(), 2);
    // hardware_concurrency may return 0 when it is unknown, and the floor of 4 covers that. With 8
    // hardware threads the maximum is 16.
    EXPECT_EQ(pool.maxThreads(), std::max(4, 2 * static_cast<int>(std::thread::hardware_concurrency())));
    std::atomic<bool> ran{false};
    ASSERT_TRUE(pool.Submit([&] { ran = true; }));
    pool.Shutdown();
    EXPECT_TRUE(ran.load());
}

TEST_F(WorkerPoolTest, RejectsImpossibleSizes) {
    // A negative minimum, a minimum above the maximum, and a pool that could never have a worker.
    const std::vector<std::pair<int, int>> sizes{{-1, 1}, {2, 1}, {0, 0}};
    for (const auto& [min, max] : sizes) {
        EXPECT_THROW(WorkerPool(min, max), std::invalid_argument) << min << ", " << max;
    }
}

}  // namespace
