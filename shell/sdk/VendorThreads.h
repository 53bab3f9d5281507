#pragma once

#include <chrono>
#include <functional>

// The threads the vendor SDKs' stand-ins answer on: each task runs on a thread of its own after
// its delay, as a real SDK's callback would. A task's exception is logged. At process exit the
// tasks still waiting are dropped and the running ones are waited for.
class VendorThreads {
public:
    static void Run(std::chrono::milliseconds delay, std::function<void()> task);
    // Waits until every task started so far, and every task those start, has run.
    static void WaitAll();
    // The delay the device profile gives the stand-ins.
    static std::chrono::milliseconds ProfileDelay();
};
