#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/storage/Base32Alphabet.h"
#include "shell/storage/Bytes.h"

// Base-32 over byte buffers: 5 bits per symbol, most significant bit first, the last symbol zero-filled. The
// buffer operations take the scripts' arrays by pointer (null when the script passed none) and answer -1 or
// false for a null buffer or a bad range, changing nothing.
class Base32 {
public:
    // ceil(bytes * 8 / 5) and floor(bytes * 5 / 8).
    static int GetEncode32Length(int bytes);
    static int GetDecode32Length(int bytes);

    // Writes the symbol values (0-31, not yet characters) of input[inputStart, +inputLength) at outputStart;
    // returns their count.
    static int Encode(const Bytes* input, int inputStart, int inputLength, Bytes* output, int outputStart);
    // Reads symbol values and writes the bytes they hold at outputStart; returns their count. -1 also for a
    // symbol value above 31.
    static int Decode(const Bytes* input, int inputStart, int inputLength, Bytes* output, int outputStart);
    // Symbol values to characters and back, in place; false for a value above 31 or a character outside the
    // alphabet (letter case counts).
    static bool MapAlphabet(Bytes* buffer, int start, int length,
                            const Base32Alphabet& alphabet = Base32Alphabet::Game());
    static bool UnmapAlphabet(Bytes* buffer, int start, int length,
                              const Base32Alphabet& alphabet = Base32Alphabet::Game());

    // The 4 little-endian bytes of value: 7 characters, with padding "=" up to 8.
    static std::string Encode(std::int32_t value, bool padding = false);
    // Trailing "=" stripped; 0 when the text does not decode to at least 4 bytes.
    static std::int32_t Decode(std::string_view str);
};
