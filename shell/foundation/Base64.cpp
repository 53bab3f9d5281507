/*
 * Converts between bytes and base-64 text by packing three bytes into a 24-bit group and cutting
 * it into four 6-bit digits, or the reverse. Decode looks characters up in a table built from the
 * same alphabet at compile time, and its failures leave through Reject as exceptions.
 */
#include "shell/foundation/Base64.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> reverse{};
    // Zero cannot mark a missing entry, since it is the value of "A".
    reverse.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        reverse[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return reverse;
}

constexpr std::array<std::int8_t, 256> kReverse = MakeReverse();

[[noreturn]] void Reject(const char* what, std::size_t at) {
    throw std::invalid_argument(std::string("base-64 text: ") + what + " at " + std::to_string(at));
}

// The 6-bit value of text[at], or the end of data for padding.
std::uint32_t Sextet(std::string_view text, std::size_t at) {
    // Through unsigned char, a byte above 0x7f indexes the upper half of the table instead of
    // going negative.
    const std::int8_t value = kReverse[static_cast<unsigned char>(text[at])];
    if (value == kInvalid) Reject("not a base-64 character", at);
    return static_cast<std::uint32_t>(value);
}

// Stops at two, so a third "=" counts as data and Sextet rejects it.
std::size_t PaddingOf(std::string_view text) {
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    return padding;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes make 2 groups, 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = (group << 8) | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // A group of count bytes needs count + 1 digits and the rest is padding: the single byte
        // "M" (0x4D) gives "TQ==".
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3f] : '=';
    }
    return text;
}

std::string Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) Reject("length not a multiple of 4", text.size());
    const std::size_t padding = PaddingOf(text);
    const std::size_t data = text.size() - padding;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        std::uint32_t group = 0;
        std::size_t sextets = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const bool pad = at + i >= data;
            group = (group << 6) | (pad ? 0u : Sextet(text, at + i));
            sextets += pad ? 0 : 1;
        }
        // Four digits carry 3 bytes, three carry 2 (18 bits) and two carry 1 (12 bits).
        const std::size_t count = sextets * 6 / 8;
        // The bits below the decoded bytes must be zero, so each byte string has one accepted
        // spelling: "TQ==" passes, while "TR==" leaves 0x1000 in the low 16 bits and throws.
        if (count < 3 && (group & ((1u << (8 * (3 - count))) - 1)) != 0) Reject("unused bits set", at);
        for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>((group >> (16 - 8 * i)) & 0xff);
    }
    return bytes;
}
