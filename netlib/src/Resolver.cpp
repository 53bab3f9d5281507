/*
 * Answers host lookups from a table guarded by one mutex and filled by system lookups that run as
 * tasks. A caller marks an entry pending under the lock and queues the task after leaving it; the
 * task resolves the host and calls Complete, which stores the result, advances the generation and
 * calls the waiters. The pending flag keeps a host to one lookup at a time, however many callers
 * ask. Preloaded addresses win over looked-up ones and are not refreshed.
 */
#include "netlib/src/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "netlib/src/CallbackScope.h"
#include "netlib/src/Logger.h"

namespace netlib {
namespace {

// Resolves one host on the thread that runs the task. It holds the resolver by reference, so the
// resolver must outlive each queued task.
class LookupTask final : public NetLibTask {
public:
    LookupTask(Resolver& resolver, std::string host) : resolver_(resolver), host_(std::move(host)) {}
    void Run() override { resolver_.Complete(host_, SystemLookup(host_)); }

private:
    Resolver& resolver_;
    std::string host_;
};

// Delivers an answer that was known when it was asked for. Its own copies of the texts keep the
// pointers valid, since the entry may change before the task runs.
class AnswerTask final : public NetLibTask {
public:
    AnswerTask(Callback<NetLibDomainIpFunc> callback, std::string host, std::string ips)
        : callback_(callback), host_(std::move(host)), ips_(std::move(ips)) {}
    void Run() override { callback_(host_.c_str(), ips_.c_str()); }

private:
    Callback<NetLibDomainIpFunc> callback_;
    std::string host_;
    std::string ips_;
};

std::string JoinIps(const std::vector<std::string>& ips) {
    std::string joined;
    for (const std::string& ip : ips) {
        if (!joined.empty()) joined += ',';
        joined += ip;
    }
    return joined;
}

}  // namespace

std::string SystemLookup(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list an address once per type. The search below drops
    // repeats that remain and keeps the order, which matters because a UDP attempt sends to the
    // first address.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return "";
    // Freed however the walk ends, a failed allocation included.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
    std::vector<std::string> ips;
    for (const addrinfo* info = found; info != nullptr; info = info->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address =
            info->ai_family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(info->ai_addr)->sin_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(info->ai_addr)->sin6_addr);
        if (inet_ntop(info->ai_family, address, text, sizeof text) == nullptr) continue;
        if (std::find(ips.begin(), ips.end(), text) == ips.end()) ips.emplace_back(text);
    }
    return JoinIps(ips);
}

uint64_t Resolver::Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
}

bool Resolver::MarkPending(Entry& entry) {
    if (entry.pending) return false;
    entry.pending = true;
    return true;
}

// A failure counts only for attempts begun before it. With since = 4, a failure completed as
// generation 5 is reported; a later attempt with since = 5 finds 5 > 5 false and starts a new
// lookup.
Resolver::Answer Resolver::Lookup(const std::string& host, uint64_t since) {
    bool start = false;
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[host];
        const bool known = !entry.ips.empty() && (entry.preloaded || !entry.failed);
        if (known) {
            answer = Answer{true, entry.ips};
        } else if (entry.failed && !entry.pending && entry.generation > since) {
            answer = Answer{true, ""};
        } else {
            start = MarkPending(entry);
        }
    }
    // Outside the lock: without a host queue the task runs right here, and Complete takes the same
    // mutex. The answer stays not ready even then, and the caller gets it by asking again.
    if (start) QueueLookup(host);
    return answer;
}

void Resolver::Preload(const std::string& host, std::vector<std::string> ips) {
    Log(NetLibLogType::Domain, NetLibLogLevel::Info, "preloaded",
        [&](LogLine& line) { line.Add("host", host).Add("ips", JoinIps(ips)); });
    std::lock_guard lock(mutex_);
    // An empty list withdraws a preload, so the next request for the host looks it up. Looked-up
    // addresses are left alone.
    if (ips.empty()) {
        auto found = entries_.find(host);
        if (found != entries_.end() && found->second.preloaded) {
            found->second.preloaded = false;
            found->second.ips.clear();
            found->second.failed = false;
        }
        return;
    }
    Entry& entry = entries_[host];
    entry.preloaded = true;
    entry.failed = false;
    entry.ips = JoinIps(ips);
}

void Resolver::Prefetch(const std::string& host) {
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[host];
        if (!entry.preloaded) start = MarkPending(entry);
    }
    if (start) QueueLookup(host);
}

void Resolver::GetAsync(void* context, const std::string& host, NetLibDomainIpFunc fn) {
    bool start = false;
    std::string ips;
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[host];
        known = !entry.ips.empty() && (entry.preloaded || !entry.failed);
        if (known) {
            ips = entry.ips;
        } else {
            // The waiter joins even when a lookup already runs; Complete hands the one answer to
            // the whole list.
            entry.waiters.push_back(Waiter{context, fn});
            start = MarkPending(entry);
        }
    }
    if (known) QueueAnswer(Waiter{context, fn}, host, ips);
    if (start) QueueLookup(host);
}

void Resolver::SetPollingInterval(int32_t intervalMs) {
    pollingIntervalMs_.store(intervalMs);
}

void Resolver::Poll(Clock::time_point now) {
    const auto interval = std::chrono::milliseconds(pollingIntervalMs_.load());
    // A look at the entries a few times per interval is enough; most passes do not lock at all.
    if (interval.count() <= 0 || now - lastPoll_ < interval / 4) return;
    lastPoll_ = now;
    std::vector<std::string> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& [host, entry] : entries_) {
            if (entry.preloaded || entry.pending || entry.ips.empty()) continue;
            // Marked under the lock, so no second refresh starts before this one completes. With
            // the default interval of 300 s the entries are checked at most every 75 s, so a
            // frequently called Poll refreshes an address at an age of 300 s to about 375 s.
            if (now - entry.resolvedAt >= interval && MarkPending(entry)) due.push_back(host);
        }
    }
    for (const std::string& host : due) {
        Log(NetLibLogType::Domain, NetLibLogLevel::Debug, "refresh",
            [&](LogLine& line) { line.Add("host", host); });
        QueueLookup(host);
    }
}

void Resolver::Forget() {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        // A pending entry holds the waiters of a running lookup; erasing it would lose their
        // callbacks.
        if (entry.preloaded || entry.pending) {
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

void Resolver::Complete(const std::string& host, const std::string& ips) {
    std::vector<Waiter> waiters;
    std::string answer;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[host];
        entry.pending = false;
        entry.generation = ++generation_;
        entry.resolvedAt = Clock::now();
        // A host preloaded while its lookup ran keeps the preloaded addresses, and its waiters get
        // those.
        if (!ips.empty() && !entry.preloaded) entry.ips = ips;
        entry.failed = ips.empty() && !entry.preloaded;
        // A failed refresh keeps serving the addresses it had.
        if (entry.failed && !entry.ips.empty()) entry.failed = false;
        answer = entry.failed ? "" : entry.ips;
        // Taken out under the lock but called after it, so that a callback may use the resolver
        // again.
        waiters.swap(entry.waiters);
    }
    Log(NetLibLogType::Domain, ips.empty() ? NetLibLogLevel::Warn : NetLibLogLevel::Debug,
        ips.empty() ? "lookup failed" : "looked up",
        [&](LogLine& line) { line.Add("host", host).Add("ips", ips); });
    for (const Waiter& waiter : waiters) {
        Callback<NetLibDomainIpFunc>{waiter.context, waiter.fn}(host.c_str(), answer.c_str());
    }
}

void Resolver::QueueLookup(const std::string& host) {
    tasks_.Queue(std::make_unique<LookupTask>(*this, host));
}

void Resolver::QueueAnswer(Waiter waiter, const std::string& host, const std::string& ips) {
    tasks_.Queue(
        std::make_unique<AnswerTask>(Callback<NetLibDomainIpFunc>{waiter.context, waiter.fn}, host, ips));
}

}  // namespace netlib
