#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "netlib/src/ChannelTable.h"

namespace netlib {

using Clock = std::chrono::steady_clock;

enum class RequestState : uint8_t {
    Idle,       // created, reset, or finished: configurable, may be performed
    Queued,     // performed; its next attempt waits for its begin callback
    Resolving,  // begun; waits for the lookup of its host
    Out,        // an attempt is on the network
};

// What a finished request reports.
struct RequestResults {
    uint32_t retryCount = 0;
    std::string realUrl;
    std::string channelIp;
    std::string errorMessage;

    void Clear() {
        retryCount = 0;
        realUrl.clear();
        channelIp.clear();
        errorMessage.clear();
    }
};

// Where a performing request stands. `serial` changes at every perform and release, so that
// list entries made for an earlier perform are recognised as stale.
struct RequestControl {
    RequestState state = RequestState::Idle;
    uint64_t serial = 0;
    bool abortRequested = false;
    bool released = false;
    std::string abortMessage;
    ChannelTable::Route route;
    uint64_t lookupSince = 0;  // the resolver generation when the attempt started
    std::string lookupHost;
    Clock::time_point deadline;  // of the current attempt; max() when it has none
    size_t activeIndex = 0;

    void StartPerform() {
        ++serial;
        state = RequestState::Queued;
        abortRequested = false;
        released = false;
        abortMessage.clear();
    }
};

// Finish texts, also the results' error messages.
inline constexpr const char* kNotStartedText = "netlib is not started";
inline constexpr const char* kShutdownText = "netlib shut down";

// Deadline `timeoutMs` from `now`; without a time-out, never.
inline Clock::time_point DeadlineAfter(Clock::time_point now, uint32_t timeoutMs) {
    return timeoutMs == 0 ? Clock::time_point::max() : now + std::chrono::milliseconds(timeoutMs);
}

}  // namespace netlib
