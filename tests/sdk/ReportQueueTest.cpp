#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "shell/sdk/ReportQueue.h"

// The SDK manager's queue: one order across producers, the order of the tickets taken when the
// items were queued.
namespace {

using NimboSDK::ReportQueue;

TEST(ReportQueueTest, ItemsComeOutInQueueingOrderAcrossSegments) {
    ReportQueue<int, 4> queue;
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.TryDequeue());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(queue.Enqueue(i), static_cast<std::uint64_t>(i));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(queue.TryDequeue(), i);
    for (int i = 11; i < 14; ++i) queue.Enqueue(i);  // queued while draining
    for (int i = 6; i < 14; ++i) EXPECT_EQ(queue.TryDequeue(), i);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.TryDequeue());
}

// Producers record the ticket of each item they queue; the consumer, draining at the same time,
// must see every item once, in ticket order.
TEST(ReportQueueTest, ManyProducersOneOrderEachItemOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    struct Item {
        int thread = -1;
        int index = -1;
    };
    ReportQueue<Item, 64> queue;
    std::vector<std::vector<std::uint64_t>> tickets(kThreads, std::vector<std::uint64_t>(kPerThread));
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) tickets[t][i] = queue.Enqueue(Item{t, i});
            finished.fetch_add(1);
        });
    }
    std::vector<Item> delivered;
    while (finished.load() < kThreads || !queue.IsEmpty()) {
        while (auto item = queue.TryDequeue()) delivered.push_back(*item);
    }
    for (std::thread& producer : producers) producer.join();

    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::vector<std::vector<bool>> seen(kThreads, std::vector<bool>(kPerThread, false));
    for (std::size_t position = 0; position < delivered.size(); ++position) {
        const Item& item = delivered[position];
        ASSERT_FALSE(seen[item.thread][item.index]) << "delivered twice";
        seen[item.thread][item.index] = true;
        ASSERT_EQ(tickets[item.thread][item.index], position) << "out of ticket order";
    }
}

}  // namespace
