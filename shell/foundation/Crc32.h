#pragma once

#include <cstdint>
#include <span>

// The CRC-32 of zip and IEEE 802.3: reflected polynomial 0xEDB88320, initial value and final exclusive-or
// 0xFFFFFFFF. Feed it in any number of pieces.
class Crc32 {
public:
    void Reset() { state_ = kInitial; }
    void Update(std::uint8_t byte);
    void Update(std::span<const std::uint8_t> bytes);
    // bytes[offset, offset + count); throws std::out_of_range past the end.
    void Update(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count);
    std::uint32_t Value() const { return state_ ^ kInitial; }

private:
    static constexpr std::uint32_t kInitial = 0xFFFFFFFFu;
    std::uint32_t state_ = kInitial;
};
