#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "netlib/include/netlib.h"

// A unit of blocking side work that the host runs on one of its worker threads.
struct NetLibTask {
    static constexpr uint32_t kLive = 0x4E4C544BU;  // "NLTK"

    NetLibTask() = default;
    NetLibTask(const NetLibTask&) = delete;
    NetLibTask& operator=(const NetLibTask&) = delete;
    virtual ~NetLibTask() { magic = 0; }
    virtual void Run() = 0;

    uint32_t magic = kLive;
};

namespace netlib {

// Hands tasks to the host's queue-task callback, or runs them at once when there is none.
class TaskRunner {
public:
    void SetQueueCallback(NetLibQueueTaskFunc fn) { queue_.store(fn); }
    void Queue(std::unique_ptr<NetLibTask> task);
    static void Process(NetLibTask* task);

private:
    std::atomic<NetLibQueueTaskFunc> queue_{nullptr};
};

}  // namespace netlib
