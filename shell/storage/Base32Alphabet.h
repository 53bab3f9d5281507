#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The 32 symbols of a base-32 encoding: symbol value v is written as the v-th character.
class Base32Alphabet {
public:
    // The game's alphabet: upper-case letters without I and O (they read as 1 and 0), then the digits 2-9.
    // Fixed for good: every value already encoded must decode the same way.
    static constexpr std::string_view kGameCharacters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    static const Base32Alphabet& Game();

    // Throws std::invalid_argument unless `characters` holds 32 distinct characters other than "=".
    explicit Base32Alphabet(std::string_view characters);

    char Symbol(std::uint8_t value) const { return characters_[value & 31u]; }
    // The symbol value of a character (letter case counts), -1 outside the alphabet.
    int ValueOf(char c) const { return values_[static_cast<unsigned char>(c)]; }

private:
    std::array<char, 32> characters_{};
    std::array<std::int8_t, 256> values_{};
};
