#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/storage/Base32Alphabet.h"
#include "shell/storage/Bytes.h"

// Base-32 between bytes and text, the same encoding as Base32 (whose buffer steps it uses).
class Base32Host {
public:
    // Every 5-bit group as its character, "=" appended up to a multiple of 8 with addPadding; empty for no
    // bytes.
    static std::string ToBase32String(std::span<const std::uint8_t> input, bool addPadding = true,
                                      const Base32Alphabet& alphabet = Base32Alphabet::Game());
    static std::string EncodeAsBase32String(std::string_view input, bool addPadding = true);
    // Trailing "=" stripped and letters upper-cased; every complete byte (left-over bits are dropped). Empty
    // when a character is outside the alphabet.
    static Bytes ToByteArray(std::string_view input, const Base32Alphabet& alphabet = Base32Alphabet::Game());
    // ToByteArray read as UTF-8 (ill-formed sequences become U+FFFD).
    static std::string DecodeFromBase32String(std::string_view input);
    // The 4 little-endian bytes of value, unpadded: 7 characters.
    static std::string Encode(std::int32_t value);
    // The first 4 bytes of ToByteArray(str), little-endian; 0 when fewer come out.
    static std::int32_t Decode(std::string_view str);
};
