/*
 * Holds one process-wide event, created on first use, and invokes it.
 */
#include "engine/diagnostics/LowMemory.h"

namespace Engine {

Event<>& LowMemory::received() {
    static Event<> event;
    return event;
}

void LowMemory::Raise() {
    received().Invoke();
}

}  // namespace Engine
