// FlushQueue with many producers at once and the consumer flushing while they run, for each way the consumer
// can wait when it finds the queue empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <latch>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "shell/foundation/FlushQueue.h"

namespace Orvane::List {
namespace {

struct Record : SlistNode<Record> {
    int producer = -1;
    int seq = -1;
};

enum class Idle {
    Spin,           // yields and flushes again
    Sleep,          // marks the queue idle and waits for the producer whose chain reports the wake-up
    MarkAndUnmark,  // marks and takes the mark back at once, racing the producers for it
};

constexpr int kProducers = 8;
constexpr int kRecordsPerProducer = 20'000;
constexpr int kRecords = kProducers * kRecordsPerProducer;
// Single nodes and chains, cycled through by every producer.
constexpr std::array kChainLengths{1, 3, 1, 1, 2, 5, 1, 4};
constexpr int kBurst = 8;  // chains between two yields of a producer
constexpr std::chrono::seconds kWakeUpBound{5};

class FlushQueueProducersTest : public testing::TestWithParam<Idle> {
  protected:
    FlushQueueProducersTest() : records_(kRecords) {
        for (int i = 0; i < kRecords; ++i) {
            records_[i].producer = i / kRecordsPerProducer;
            records_[i].seq = i % kRecordsPerProducer;
        }
    }

    // Queues one producer's records in order, as chains of the cycled lengths.
    void Produce(int producer) {
        start_.arrive_and_wait();
        Record* own = &records_[static_cast<std::size_t>(producer) * kRecordsPerProducer];
        for (int queued = 0, step = 0; queued < kRecordsPerProducer; ++step) {
            const int length =
                std::min(kChainLengths[step % kChainLengths.size()], kRecordsPerProducer - queued);
            Record* first = own + queued;
            Record* last = first + length - 1;
            for (Record* record = first; record != last; ++record) {
                record->Next = record + 1;
            }
            if (queue_.ChainQueue(first, last)) {
                wakes_.fetch_add(1);
                wake_.release();
            }
            queued += length;
            // Let the consumer catch up now and then, so that it finds the queue empty and waits.
            if (step % kBurst == 0) {
                std::this_thread::yield();
            }
        }
    }

    // Flushes until every record has arrived, each producer's in the order it queued them.
    testing::AssertionResult Consume() {
        start_.arrive_and_wait();
        int received = 0;
        while (received < kRecords) {
            Record* chain = queue_.Flush();
            if (chain == nullptr) {
                if (!WaitWhileEmpty()) {
                    return testing::AssertionFailure()
                           << "marked idle and never woken, " << received << " in";
                }
                continue;
            }
            for (Record* record = chain; record != nullptr; record = record->Next, ++received) {
                if (record == FlushQueue<Record>::EmptyMark() || received == kRecords) {
                    return testing::AssertionFailure() << "the idle mark or a cycle came out of Flush";
                }
                int& expected = nextSeq_[static_cast<std::size_t>(record->producer)];
                if (record->seq != expected) {
                    return testing::AssertionFailure() << "producer " << record->producer << ": record "
                                                       << record->seq << " arrived, expected " << expected;
                }
                ++expected;
            }
        }
        return testing::AssertionSuccess();
    }

    bool WaitWhileEmpty() {
        switch (GetParam()) {
            case Idle::Spin:
                std::this_thread::yield();
                return true;
            case Idle::Sleep:
                if (!queue_.MarkEmpty()) {
                    return true;
                }
                ++marks_;
                return wake_.try_acquire_for(kWakeUpBound);
            case Idle::MarkAndUnmark:
                if (queue_.MarkEmpty()) {
                    ++marks_;
                    unmarks_ += queue_.UnmarkEmpty() ? 1 : 0;
                }
                return true;
        }
        return false;
    }

    std::vector<Record> records_;
    FlushQueue<Record> queue_;
    std::latch start_{kProducers + 1};
    std::counting_semaphore<> wake_{0};
    std::atomic<int> wakes_{0};
    // Consumer's own.
    std::array<int, kProducers> nextSeq_{};
    int marks_ = 0;
    int unmarks_ = 0;
};

TEST_P(FlushQueueProducersTest, NothingLostAndEachProducerInOrder) {
    std::vector<std::jthread> producers;
    for (int producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([this, producer] { Produce(producer); });
    }
    ASSERT_TRUE(Consume());
    producers.clear();  // joins

    for (int producer = 0; producer < kProducers; ++producer) {
        EXPECT_EQ(nextSeq_[static_cast<std::size_t>(producer)], kRecordsPerProducer)
            << "producer " << producer;
    }
    // Every mark is either taken back by the consumer or reported to exactly one producer.
    EXPECT_EQ(wakes_.load(), marks_ - unmarks_);
    EXPECT_EQ(queue_.Flush(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ConsumerIdle, FlushQueueProducersTest,
                         testing::Values(Idle::Spin, Idle::Sleep, Idle::MarkAndUnmark),
                         [](const testing::TestParamInfo<Idle>& param) -> std::string {
                             switch (param.param) {
                                 case Idle::Spin:
                                     return "Spin";
                                 case Idle::Sleep:
                                     return "Sleep";
                                 case Idle::MarkAndUnmark:
                                     return "MarkAndUnmark";
                             }
                             return "Unknown";
                         });

}  // namespace
}  // namespace Orvane::List
