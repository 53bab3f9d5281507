#pragma once

#include <cstdint>
#include <span>

namespace NetLib {

// Pulls bytes out of native memory that the library lends to a callback. It knows how many bytes the
// library handed over and refuses to copy past them or past the destination.
class IntPtrReader {
public:
    void Set(const std::uint8_t* ptr, std::int32_t length);
    // Copies `copy` bytes into `buf` at `offset` and advances past them.
    void Read(std::span<std::uint8_t> buf, std::int32_t offset, std::int32_t copy);
    const std::uint8_t* Memory() const { return memory_; }
    std::int32_t left() const { return left_; }

private:
    const std::uint8_t* memory_ = nullptr;
    std::int32_t left_ = 0;
};

}  // namespace NetLib
