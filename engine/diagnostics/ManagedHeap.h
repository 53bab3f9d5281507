#pragma once

#include <cstdint>

namespace Engine {

// The managed-heap figure of this engine: the bytes the C allocator has handed out and not yet
// taken back (glibc mallinfo2: uordblks, the bytes in use in the arenas, plus hblkhd, the bytes
// of blocks mapped on their own; under the address or thread sanitizer, their allocator's count).
// Reading it collects nothing and costs a walk of the arenas' statistics, so callers read it at
// most a few times a second.
class ManagedHeap {
public:
    static std::int64_t bytesInUse();
};

}  // namespace Engine
