/*
 * Fills both directions of the symbol lookup in one pass, rejecting an alphabet of the wrong size
 * or with repeated characters.
 */
#include "shell/storage/Base32Alphabet.h"

#include <stdexcept>

const Base32Alphabet& Base32Alphabet::Game() {
    static const Base32Alphabet alphabet(kGameCharacters);
    return alphabet;
}

Base32Alphabet::Base32Alphabet(std::string_view characters) {
    if (characters.size() != characters_.size())
        throw std::invalid_argument("a base-32 alphabet has 32 characters");
    // The -1 must be in place before the loop, because ValueOf reads this table to spot a repeated
    // character.
    values_.fill(-1);
    for (std::size_t v = 0; v < characters.size(); ++v) {
        const char c = characters[v];
        if (c == '=' || ValueOf(c) >= 0) {
            throw std::invalid_argument("a base-32 alphabet holds 32 distinct characters other than '='");
        }
        characters_[v] = c;
        values_[static_cast<unsigned char>(c)] = static_cast<std::int8_t>(v);
    }
}
