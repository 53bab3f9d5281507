#pragma once

#include <atomic>
#include <cstdint>

// Heap allocations through the replaced operator new, on any thread (libcurl's malloc is not counted).
extern std::atomic<std::int64_t> allocations;
