/*
 * Converts between bytes and five-bit symbols, highest bits first, and between symbols and the
 * characters of an alphabet. These are separate steps on byte buffers: encoding packs and then
 * maps, decoding unmaps and then unpacks. The int32 overloads chain both steps over four
 * little-endian bytes. The buffer functions check ranges and values before they write, so a
 * refused call leaves the buffers unchanged.
 */
#include "shell/storage/Base32.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kMaxSymbol = 31;

bool InRange(const Bytes* buffer, int start, int length) {
    if (buffer == nullptr || start < 0 || length < 0) return false;
    // Added as size_t, since the sum of two large ints could overflow.
    return static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= buffer->size();
}

std::int32_t LittleEndian32(const Bytes& bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
    return static_cast<std::int32_t>(value);
}

}  // namespace

int Base32::GetEncode32Length(int bytes) {
    // Rounds up: 4 bytes are 32 bits, (32 + 4) / 5 = 7 symbols. The product is taken in 64 bits so
    // that it cannot overflow.
    return static_cast<int>((std::int64_t{bytes} * 8 + 4) / 5);
}

int Base32::GetDecode32Length(int bytes) {
    // Rounds down, as leftover bits are only filling: 7 symbols are 35 bits, which hold 4 bytes.
    return static_cast<int>(std::int64_t{bytes} * 5 / 8);
}

// Output must not overlap input, because symbols are written faster than bytes are read and would
// overwrite unread ones.
int Base32::Encode(const Bytes* input, int inputStart, int inputLength, Bytes* output, int outputStart) {
    const int count = GetEncode32Length(inputLength);
    if (!InRange(input, inputStart, inputLength) || !InRange(output, outputStart, count)) return -1;
    auto out = output->begin() + outputStart;
    std::uint32_t pending = 0;  // the bits not yet written, right-aligned
    int bits = 0;
    for (int i = 0; i < inputLength; ++i) {
        // At most 4 bits wait from the previous byte, so 12 bits hold them and the new 8.
        pending = ((pending << 8) | (*input)[static_cast<std::size_t>(inputStart + i)]) & 0xFFFu;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            *out++ = static_cast<std::uint8_t>((pending >> bits) & kMaxSymbol);
        }
    }
    // Fills the last symbol with zero bits on the right: the single byte 255 gives 31, then the
    // remaining 111 becomes 11100, which is 28.
    if (bits > 0) *out = static_cast<std::uint8_t>((pending << (5 - bits)) & kMaxSymbol);
    return count;
}

int Base32::Decode(const Bytes* input, int inputStart, int inputLength, Bytes* output, int outputStart) {
    const int count = GetDecode32Length(inputLength);
    if (!InRange(input, inputStart, inputLength) || !InRange(output, outputStart, count)) return -1;
    const auto first = input->begin() + inputStart;
    const auto last = first + inputLength;
    if (std::any_of(first, last, [](std::uint8_t v) { return v > kMaxSymbol; })) return -1;
    auto out = output->begin() + outputStart;
    std::uint32_t pending = 0;
    int bits = 0;
    for (auto it = first; it != last; ++it) {
        pending = ((pending << 5) | *it) & 0xFFFu;
        bits += 5;
        // One test is enough: at most 7 bits wait before a symbol adds 5, so no more than one byte
        // is complete. The symbols 31 and 28 give 255 with two bits left, which are dropped
        // unchecked.
        if (bits >= 8) {
            bits -= 8;
            *out++ = static_cast<std::uint8_t>(pending >> bits);
        }
    }
    return count;
}

bool Base32::MapAlphabet(Bytes* buffer, int start, int length, const Base32Alphabet& alphabet) {
    if (!InRange(buffer, start, length)) return false;
    const auto first = buffer->begin() + start;
    const auto last = first + length;
    if (std::any_of(first, last, [](std::uint8_t v) { return v > kMaxSymbol; })) return false;
    std::transform(first, last, first,
                   [&](std::uint8_t v) { return static_cast<std::uint8_t>(alphabet.Symbol(v)); });
    return true;
}

bool Base32::UnmapAlphabet(Bytes* buffer, int start, int length, const Base32Alphabet& alphabet) {
    if (!InRange(buffer, start, length)) return false;
    const auto first = buffer->begin() + start;
    const auto last = first + length;
    const auto outside = [&](std::uint8_t c) { return alphabet.ValueOf(static_cast<char>(c)) < 0; };
    if (std::any_of(first, last, outside)) return false;
    std::transform(first, last, first, [&](std::uint8_t c) {
        return static_cast<std::uint8_t>(alphabet.ValueOf(static_cast<char>(c)));
    });
    return true;
}

std::string Base32::Encode(std::int32_t value, bool padding) {
    const auto bits = static_cast<std::uint32_t>(value);
    const Bytes input{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                      static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    Bytes symbols(static_cast<std::size_t>(GetEncode32Length(4)));
    const int count = Encode(&input, 0, 4, &symbols, 0);
    MapAlphabet(&symbols, 0, count);
    std::string text(symbols.begin(), symbols.end());
    // Rounds up to a multiple of 8: the 7 characters of a value get one '='.
    if (padding) text.resize((text.size() + 7) / 8 * 8, '=');
    return text;
}

std::int32_t Base32::Decode(std::string_view str) {
    const std::size_t end = str.find_last_not_of('=');
    // Text that is empty or all '=' gives no symbols, and so the result 0.
    Bytes symbols(str.begin(), end == std::string_view::npos ? str.begin() : str.begin() + end + 1);
    const int length = static_cast<int>(symbols.size());
    if (!UnmapAlphabet(&symbols, 0, length)) return 0;
    Bytes bytes(static_cast<std::size_t>(GetDecode32Length(length)));
    // Fewer than 7 symbols make fewer than 4 bytes and give 0, as does a character outside the
    // alphabet. An encoded zero decodes to 0 too, so the result alone does not show a failure.
    // Bytes after the fourth are ignored.
    if (Decode(&symbols, 0, length, &bytes, 0) < 4) return 0;
    return LittleEndian32(bytes);
}
