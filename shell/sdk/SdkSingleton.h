#pragma once

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "shell/sdk/VendorThreads.h"

namespace NimboSDK {

// The SDK clients' process-wide instance: made by the first reader of Instance, never torn down
// in a run. Main thread only.
template <typename T>
class SdkSingleton {
public:
    static T* Instance() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) slot.reset(new T());
        return slot.get();
    }

    // Lets the stand-ins' threads finish and drops the answers they handed to the main thread,
    // then forgets the instance (each test starts afresh).
    static void ResetForTests() {
        VendorThreads::WaitAll();
        Engine::MainThreadQueue::Clear();
        Slot().reset();
    }

private:
    // Never destroyed: SDK threads and the crash-report log may still reach a client while the
    // process exits.
    static std::unique_ptr<T>& Slot() {
        static auto* const slot = new std::unique_ptr<T>();
        return *slot;
    }
};

}  // namespace NimboSDK
