#include "engine/diagnostics/ManagedHeap.h"

#include <malloc.h>

namespace Engine {

std::int64_t ManagedHeap::bytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace Engine
