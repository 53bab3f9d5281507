#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "netlib/include/netlib.h"
#include "netlib/src/TaskRunner.h"

namespace netlib {

// Domain IPs: preloaded addresses, and lookups through the system resolver run as host tasks so that
// no thread of netlib blocks on them. Thread-safe.
class Resolver {
public:
    using Clock = std::chrono::steady_clock;

    struct Answer {
        bool ready = false;
        std::string ips;  // comma-separated; "" when the lookup failed
    };

    explicit Resolver(TaskRunner& tasks) : tasks_(tasks) {}

    // The counter that completed lookups advance; an attempt notes it when it starts.
    uint64_t Generation();
    // For an attempt that started at `since`: a known answer, a failure that came after `since`,
    // or not ready (a lookup is running; it is started when needed).
    Answer Lookup(const std::string& host, uint64_t since);
    void Preload(const std::string& host, std::vector<std::string> ips);
    void Prefetch(const std::string& host);
    void GetAsync(void* context, const std::string& host, NetLibDomainIpFunc fn);
    void SetPollingInterval(int32_t intervalMs);
    void Poll(Clock::time_point now);
    // Drops looked-up answers; preloaded ones stay.
    void Forget();

    // Runs a lookup's task: the system resolver, then the waiters.
    void Complete(const std::string& host, const std::string& ips);

private:
    struct Waiter {
        void* context;
        NetLibDomainIpFunc fn;
    };
    struct Entry {
        std::string ips;
        bool preloaded = false;
        bool pending = false;
        bool failed = false;
        uint64_t generation = 0;
        Clock::time_point resolvedAt;
        std::vector<Waiter> waiters;
    };

    // Marks the entry pending; true when the caller must queue the lookup (outside the lock).
    static bool MarkPending(Entry& entry);
    void QueueLookup(const std::string& host);
    void QueueAnswer(Waiter waiter, const std::string& host, const std::string& ips);

    TaskRunner& tasks_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t generation_ = 0;
    std::atomic<int64_t> pollingIntervalMs_{5 * 60 * 1000};
    Clock::time_point lastPoll_;  // Poll's own, on the main thread
};

// The addresses the system resolver gives for `host`, comma-separated, "" when none.
std::string SystemLookup(const std::string& host);

}  // namespace netlib
