#pragma once

#include <functional>

namespace Engine {

// Work posted from any thread, run on the main thread when the frame drains the queue.
class MainThreadQueue {
public:
    // Marks the calling thread as the main thread (the engine does this at start-up).
    static void BindMainThread();
    static bool IsMainThread();

    static void Post(std::function<void()> task);
    // Runs everything posted before the call; tasks posted while draining run at the next drain.
    // An exception escaping a task is logged and the drain goes on. Returns the number of tasks run.
    static int Drain();
    static void Clear();
};

}  // namespace Engine
