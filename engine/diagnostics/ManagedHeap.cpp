#include "engine/diagnostics/ManagedHeap.h"

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The address and thread sanitizers hand out memory from allocators of their own, which glibc's
// statistics never see; theirs counts the same bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Engine {

std::int64_t ManagedHeap::bytesInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

}  // namespace Engine
