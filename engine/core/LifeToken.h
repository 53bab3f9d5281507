#pragma once

#include <atomic>
#include <memory>

namespace Engine {

// Shared between an object and every handle to it; cleared when the object is destroyed, so a
// handle never resolves to whatever later occupies the same memory.
struct LifeToken {
    std::atomic<bool> alive{true};
};

using LifeTokenPtr = std::shared_ptr<LifeToken>;

}  // namespace Engine
