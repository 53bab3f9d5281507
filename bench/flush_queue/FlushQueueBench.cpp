// Items per second through a multi-producer queue: 4 producers put 1M items each while the consumer takes
// concurrently. The argument is the number of items per call: 1 (one node per ChainQueue, one item per
// enqueue) and 16 (a 16-node chain per ChainQueue, enqueue_bulk of 16). The nodes exist before the first
// round and persistent producer threads are reused, so neither malloc nor thread start-up is measured; each
// queue runs one untimed round first to warm its own internals.
#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>

#include <array>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "shell/foundation/FlushQueue.h"

namespace {

using Orvane::List::FlushQueue;
using Orvane::List::SlistNode;

constexpr std::size_t kProducers = 4;
constexpr std::size_t kItemsPerProducer = 1'000'000;
constexpr std::size_t kItems = kProducers * kItemsPerProducer;
constexpr std::uint64_t kValueSum = kItems * (kItems - 1) / 2;

struct Item : SlistNode<Item> {
    std::uint64_t value = 0;
};

std::vector<Item>& Items() {
    static std::vector<Item> items = [] {
        std::vector<Item> made(kItems);
        for (std::size_t i = 0; i < kItems; ++i) {
            made[i].value = i;
        }
        return made;
    }();
    return items;
}

constexpr std::size_t kLongestCall = 16;

// moodycamel's bulk calls take the items from an iterator: the pointers to `count` consecutive items.
std::array<Item*, kLongestCall> Pointers(Item* first, std::size_t count) {
    std::array<Item*, kLongestCall> pointers{};
    for (std::size_t i = 0; i < count; ++i) {
        pointers[i] = first + i;
    }
    return pointers;
}

// Ours: one chain per ChainQueue, the consumer flushes everything there is.
class FlushQueueChannel {
  public:
    class Producer {
      public:
        explicit Producer(FlushQueueChannel& channel) : queue_(channel.queue_) {}
        void Put(Item* first, std::size_t count) {
            Item* last = first + count - 1;
            for (Item* item = first; item != last; ++item) {
                item->Next = item + 1;
            }
            queue_.ChainQueue(first, last);
        }

      private:
        FlushQueue<Item>& queue_;
    };

    std::size_t Take(std::uint64_t& sum) {
        std::size_t taken = 0;
        for (Item* item = queue_.Flush(); item != nullptr; item = item->Next, ++taken) {
            sum += item->value;
        }
        return taken;
    }

  private:
    FlushQueue<Item> queue_;
};

// moodycamel as the SDK queues use it: plain enqueue, one try_dequeue per item.
class ConcurrentQueueChannel {
  public:
    class Producer {
      public:
        explicit Producer(ConcurrentQueueChannel& channel) : queue_(channel.queue_) {}
        void Put(Item* first, std::size_t count) {
            if (count == 1) {
                queue_.enqueue(first);
            } else {
                queue_.enqueue_bulk(Pointers(first, count).begin(), count);
            }
        }

      private:
        moodycamel::ConcurrentQueue<Item*>& queue_;
    };

    std::size_t Take(std::uint64_t& sum) {
        std::size_t taken = 0;
        for (Item* item = nullptr; queue_.try_dequeue(item); ++taken) {
            sum += item->value;
        }
        return taken;
    }

  private:
    moodycamel::ConcurrentQueue<Item*> queue_;
};

// moodycamel at its fastest: a token per producer and for the consumer, bulk dequeue.
class TokenConcurrentQueueChannel {
  public:
    class Producer {
      public:
        explicit Producer(TokenConcurrentQueueChannel& channel) : queue_(channel.queue_), token_(queue_) {}
        void Put(Item* first, std::size_t count) {
            if (count == 1) {
                queue_.enqueue(token_, first);
            } else {
                queue_.enqueue_bulk(token_, Pointers(first, count).begin(), count);
            }
        }

      private:
        moodycamel::ConcurrentQueue<Item*>& queue_;
        moodycamel::ProducerToken token_;
    };

    std::size_t Take(std::uint64_t& sum) {
        std::array<Item*, 256> batch;
        const std::size_t taken = queue_.try_dequeue_bulk(consumer_, batch.begin(), batch.size());
        for (std::size_t i = 0; i < taken; ++i) {
            sum += batch[i]->value;
        }
        return taken;
    }

  private:
    moodycamel::ConcurrentQueue<Item*> queue_;
    moodycamel::ConsumerToken consumer_{queue_};
};

// Producer threads that live for the whole benchmark and put their share of the items once per round.
template <typename Channel>
class Rounds {
  public:
    Rounds(Channel& channel, std::size_t perCall) : channel_(channel), perCall_(perCall) {
        for (std::size_t p = 0; p < kProducers; ++p) {
            producers_.emplace_back([this, p] { ProduceEachRound(p); });
        }
    }
    ~Rounds() {
        stop_ = true;
        start_.arrive_and_wait();
    }
    Rounds(const Rounds&) = delete;
    Rounds& operator=(const Rounds&) = delete;

    // Runs one round; returns the consumer's time from the start signal to the last item, or a negative time
    // when the items that arrived are not the ones that were put.
    double Run() {
        start_.arrive_and_wait();
        const auto begin = std::chrono::steady_clock::now();
        std::uint64_t sum = 0;
        for (std::size_t received = 0; received < kItems;) {
            received += channel_.Take(sum);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        return sum == kValueSum ? elapsed.count() : -1.0;
    }

  private:
    void ProduceEachRound(std::size_t index) {
        typename Channel::Producer producer(channel_);
        Item* own = &Items()[index * kItemsPerProducer];
        for (;;) {
            start_.arrive_and_wait();
            if (stop_) {
                return;
            }
            for (std::size_t i = 0; i < kItemsPerProducer; i += perCall_) {
                producer.Put(own + i, perCall_);
            }
        }
    }

    Channel& channel_;
    const std::size_t perCall_;
    std::barrier<> start_{kProducers + 1};
    bool stop_ = false;  // read only after the barrier that follows its write
    std::vector<std::jthread> producers_;
};

void FourProducerArgs(benchmark::internal::Benchmark* benchmark) {
    static_assert(kItemsPerProducer % kLongestCall == 0);
    benchmark->Arg(1)->Arg(kLongestCall)->UseManualTime()->Unit(benchmark::kMillisecond);
}

template <typename Channel>
void BM_FourProducers(benchmark::State& state) {
    Items();
    Channel channel;
    Rounds<Channel> rounds(channel, static_cast<std::size_t>(state.range(0)));
    rounds.Run();
    for (auto _ : state) {
        const double seconds = rounds.Run();
        if (seconds < 0) {
            state.SkipWithError("items lost or duplicated");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}

BENCHMARK_TEMPLATE(BM_FourProducers, FlushQueueChannel)->Apply(FourProducerArgs);
BENCHMARK_TEMPLATE(BM_FourProducers, ConcurrentQueueChannel)->Apply(FourProducerArgs);
BENCHMARK_TEMPLATE(BM_FourProducers, TokenConcurrentQueueChannel)->Apply(FourProducerArgs);

}  // namespace

BENCHMARK_MAIN();
