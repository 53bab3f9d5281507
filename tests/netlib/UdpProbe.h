/*
 * Recording helpers for tests of UDP requests and generic datagrams. A test sets any verdicts or
 * hook, performs the request, pumps until finished() is true and then reads the public fields.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "netlib/include/netlib.h"

namespace netlib_test {

// A UDP request handle with every callback registered; records what netlib delivers.
class UdpProbe {
  public:
    UdpProbe();
    ~UdpProbe();
    // The callbacks hold the probe's address and the destructor releases the handle, so a copy
    // would share both.
    UdpProbe(const UdpProbe&) = delete;
    UdpProbe& operator=(const UdpProbe&) = delete;

    int32_t Perform(uint64_t id, const std::string& url, const std::string& payload, uint32_t retries = 0,
                    uint32_t timeoutMs = 5000);

    // Owned by the probe, but public so that tests can abort it or register further callbacks.
    NetLibUdpRequest* handle;
    std::vector<std::string> events;  // "begin", "reset", "capture", "check", "finish"
    std::set<std::thread::id> threads;
    std::string answer;
    int finishes = 0;
    // Stays -1 until a finish is delivered.
    int32_t result = -1;
    std::string errorMessage;
    std::string realUrl;
    std::string channelIp;
    int32_t retryCount = -1;
    // Used up from the front, one per check.
    std::deque<std::string> verdicts;
    std::function<void(int32_t)> onFinish;

    bool finished() const { return finishes > 0; }

  private:
    static void Begin(void* self);
    static void Reset(void* self);
    static void Finish(void* self, int32_t result);
    static void Capture(void* self, const uint8_t* data, int32_t length);
    static const char* Check(void* self);

    void Note(const char* event);
    std::string verdict_;
};

// Generic datagrams as a handler receives them.
struct GenericSink {
    static void Receive(void* self, const uint8_t* data, int32_t bytes, uint64_t id);

    std::vector<std::string> datagrams;
    std::vector<uint64_t> ids;
    std::set<std::thread::id> threads;
};

}  // namespace netlib_test
