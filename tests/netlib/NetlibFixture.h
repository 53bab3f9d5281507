#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/include/netlib.h"

namespace netlib_test {

// Runs netlib's queued tasks on one thread of its own, as a host's worker pool would.
class TaskWorker {
  public:
    TaskWorker();
    ~TaskWorker();
    static void Queue(NetLibTask* task);
    std::thread::id id() const { return thread_.get_id(); }

  private:
    void Run();

    static TaskWorker* current_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<NetLibTask*> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

// Compares byte strings, reporting sizes and the first difference instead of the whole text.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);

// The message id of a datagram: its first 8 bytes, little-endian; 0 when shorter.
uint64_t ParseMessageId(const uint8_t* data, int32_t bytes);
std::string Datagram(uint64_t id, const std::string& payload);

// netlib started with a log collector, a task worker and the message-id parser; shut down after.
class NetlibTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Calls netlib_handle_response until `done` holds; false when it did not within `limit`.
    static bool Pump(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
    std::vector<std::string> LogLines() const;

    std::thread::id mainThread_ = std::this_thread::get_id();
    TaskWorker worker_;

  private:
    static void CollectLog(void* context, const char* text, int32_t length);

    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace netlib_test
