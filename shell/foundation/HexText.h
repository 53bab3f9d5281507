#pragma once

#include <cstdint>
#include <span>
#include <string>

// Bytes as text: two lower-case hexadecimal digits per byte, zero-padded.
class HexText {
public:
    static std::string Lower(std::span<const std::uint8_t> bytes);
};
