/*
 * Turns arbitrary bytes into valid UTF-8 or plain ASCII. Both conversions walk the input with
 * DecodeOne, which takes at least one byte per call, so the loops end on malformed input too.
 */
#include "shell/storage/Utf8Text.h"

#include <cstdint>

namespace Utf8Text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Decoded {
    bool valid;
    std::size_t length;  // bytes taken: the whole sequence, or the ill-formed run to replace
};

// Well-formed sequences after the Unicode standard's table: the lead byte fixes the length and the range
// of the second byte; later bytes are 80..BF.
Decoded DecodeOne(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80) return {true, 1};
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // These limits on the second byte shut out overlong forms (E0, F0), surrogates (ED) and
        // values above U+10FFFF (F4).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // 80..C1 and F5..FF cannot start a sequence, so one byte is replaced.
        return {false, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Only the bytes accepted so far are taken. E2 82 41 yields one replacement for E2 82, and
        // 41 is then read as "A".
        if (at + i >= bytes.size()) return {false, i};
        const auto next = static_cast<std::uint8_t>(bytes[at + i]);
        const std::uint8_t lo = i == 1 ? low : 0x80;
        const std::uint8_t hi = i == 1 ? high : 0xBF;
        if (next < lo || next > hi) return {false, i};
    }
    return {true, length};
}

}  // namespace

std::string Sanitize(std::string_view bytes) {
    std::string out;
    // Enough for well-formed input; a replacement takes three bytes, so the text may grow beyond
    // this.
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded d = DecodeOne(bytes, at);
        if (d.valid) {
            out.append(bytes.substr(at, d.length));
        } else {
            out.append(kReplacement);
        }
        at += d.length;
    }
    return out;
}

std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = DecodeOne(text, at);
        // The two bytes C3 A9 give one '?', and so does a cut-off run such as E2 82.
        out += d.valid && d.length == 1 ? text[at] : '?';
        at += d.length;
    }
    return out;
}

}  // namespace Utf8Text
