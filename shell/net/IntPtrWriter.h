#pragma once

#include <cstdint>
#include <span>

namespace NetLib {

// Fills a native buffer that the library lends to an upload callback.
class IntPtrWriter {
public:
    void Set(std::uint8_t* ptr, std::int32_t length);
    // Copies min(bytes - offset, Length) bytes of `buf` from `offset` on (`bytes` is an end position in
    // `buf`, not a count) and returns that count. Memory and Length stay as they are.
    std::int32_t Write(std::span<const std::uint8_t> buf, std::int32_t offset, std::int32_t bytes) const;
    std::uint8_t* Memory() const { return memory_; }
    std::int32_t Length() const { return length_; }

private:
    std::uint8_t* memory_ = nullptr;
    std::int32_t length_ = 0;
};

}  // namespace NetLib
