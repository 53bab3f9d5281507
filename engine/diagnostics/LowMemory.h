#pragma once

#include "engine/core/Event.h"

namespace Engine {

// The operating system's warning that the process should give memory back. The host raises it
// (on Android from onTrimMemory; here a test, a script or the player when asked); handlers run
// on the main thread, in the order they were added.
class LowMemory {
public:
    static Event<>& received();
    // Main thread.
    static void Raise();
};

}  // namespace Engine
