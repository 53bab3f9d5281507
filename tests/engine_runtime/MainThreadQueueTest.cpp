/*
 * Checks the queue that carries work from any thread to the main thread: Post adds a task and
 * Drain runs the waiting ones and returns how many it ran. The fixture binds the test's own thread
 * as the main thread before each test and clears the queue afterwards, so tasks do not pass from
 * one test to the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "LogFixture.h"

using Engine::LogType;
using Engine::MainThreadQueue;

namespace {

class MainThreadQueueTest : public EngineRuntimeTests::LogFixture {};

TEST_F(MainThreadQueueTest, TasksFromManyThreadsAllRunOnTheMainThreadInEachProducersOrder) {
    constexpr int kProducers = 8;
    constexpr int kTasksEach = 2000;
    // Neither this nor allOnMain has a lock, because only tasks touch them and those are expected
    // to run inside Drain on this thread.
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> producersDone{0};
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kTasksEach; ++i) {
                // p and i are captured by value because the producer's loop moves on before the
                // task runs.
                MainThreadQueue::Post([&, p, i] {
                    seen[static_cast<std::size_t>(p)].push_back(i);
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                });
            }
            // Counted after the last Post, so once the total reaches kProducers every task is in
            // the queue.
            ++producersDone;
        });
    }
    // Drain while the producers are still posting, then once more for the tail.
    int ran = 0;
    while (producersDone.load() < kProducers) ran += MainThreadQueue::Drain();
    for (auto& producer : producers) producer.join();
    ran += MainThreadQueue::Drain();

    // 8 producers with 2000 tasks each make 16000 runs, with none lost or run twice.
    EXPECT_EQ(ran, kProducers * kTasksEach);
    EXPECT_TRUE(allOnMain);
    std::vector<int> inOrder(kTasksEach);
    for (int i = 0; i < kTasksEach; ++i) inOrder[static_cast<std::size_t>(i)] = i;
    for (int p = 0; p < kProducers; ++p)
        EXPECT_EQ(seen[static_cast<std::size_t>(p)], inOrder) << "producer " << p;
}

TEST_F(MainThreadQueueTest, ThrowingTaskIsLoggedAndTheDrainGoesOn) {
    std::vector<int> ran;
    MainThreadQueue::Post([&] { ran.push_back(1); });
    MainThreadQueue::Post([] { throw std::out_of_range("task failed"); });
    MainThreadQueue::Post([] { throw 42; });
    MainThreadQueue::Post([&] { ran.push_back(2); });

    // The two throwing tasks count as run, so the result is 4.
    EXPECT_EQ(MainThreadQueue::Drain(), 4);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    const auto exceptions = sink_->linesOf(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].message, "out_of_range: task failed");
    // The thrown int is not a std::exception and has no message to read, so it is logged as Error
    // instead of Exception.
    EXPECT_EQ(sink_->linesOf(LogType::Error).size(), 1u);
}

TEST_F(MainThreadQueueTest, TaskPostedWhileDrainingRunsAtTheNextDrain) {
    int inner = 0;
    MainThreadQueue::Post([&] { MainThreadQueue::Post([&] { ++inner; }); });
    // Only the outer task counts here. A task that keeps posting itself therefore cannot hold a
    // single drain forever.
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(MainThreadQueueTest, ClearDropsPendingTasks) {
    bool ran = false;
    MainThreadQueue::Post([&] { ran = true; });
    MainThreadQueue::Clear();
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
    EXPECT_FALSE(ran);
}

TEST_F(MainThreadQueueTest, OnlyTheBoundThreadIsTheMainThread) {
    EXPECT_TRUE(MainThreadQueue::IsMainThread());
    bool otherIsMain = true;
    // Joining at once makes the plain bool readable here without a lock.
    std::thread([&] { otherIsMain = MainThreadQueue::IsMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);
}

}  // namespace
