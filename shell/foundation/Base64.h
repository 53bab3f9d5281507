#pragma once

#include <string>
#include <string_view>

// Standard base-64 (the RFC 4648 alphabet with "+" and "/", padded with "="). Byte strings are held in
// std::string, one char per byte.
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Strict: the length is a multiple of 4, only alphabet characters, padding only at the end and the
    // unused bits of the last group zero. Anything else throws std::invalid_argument naming the position.
    static std::string Decode(std::string_view text);
};
