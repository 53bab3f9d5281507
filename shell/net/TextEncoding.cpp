/*
 * Converts text between UTF-8 and the encodings a script can name. Named turns a spelling into a
 * Kind; Encode splits UTF-8 into code points and writes each in that encoding, and Decode goes
 * back, using DecodeUtf16 for both byte orders. UTF-8 itself is copied byte for byte in both
 * directions.
 */
#include "shell/net/TextEncoding.h"

#include <cctype>
#include <stdexcept>

#include "engine/ui/Utf8.h"

namespace NetLib {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes one 16-bit unit, so the caller must split anything above 0xFFFF first. U+20AC goes out as
// AC 20 in little-endian order and 20 AC in big-endian.
void AppendUnit(std::vector<std::uint8_t>& out, char32_t unit, bool bigEndian) {
    const auto high = static_cast<std::uint8_t>(unit >> 8);
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

// "ISO-8859-1" becomes "iso88591". The cast to unsigned char is needed because tolower is
// undefined for negative values other than EOF.
std::string Canonical(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c == '-' || c == '_') continue;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

}  // namespace

TextEncoding TextEncoding::Named(std::string_view name) {
    const std::string key = Canonical(name);
    if (key == "utf8") return TextEncoding(Kind::Utf8);
    if (key == "ascii" || key == "usascii") return TextEncoding(Kind::Ascii);
    if (key == "utf16" || key == "utf16le" || key == "unicode") return TextEncoding(Kind::Utf16Le);
    if (key == "utf16be" || key == "bigendianunicode") return TextEncoding(Kind::Utf16Be);
    if (key == "latin1" || key == "iso88591") return TextEncoding(Kind::Latin1);
    throw std::invalid_argument("unknown text encoding \"" + std::string(name) +
                                "\" (known: UTF-8, ASCII, UTF-16LE, UTF-16BE, Latin-1)");
}

std::vector<std::uint8_t> TextEncoding::Encode(std::string_view utf8) const {
    if (kind_ == Kind::Utf8) return {utf8.begin(), utf8.end()};
    std::vector<std::uint8_t> out;
    for (const char32_t c : Engine::DecodeUtf8(utf8)) {
        switch (kind_) {
            case Kind::Ascii:
                out.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : '?');
                break;
            case Kind::Latin1:
                out.push_back(c < 0x100 ? static_cast<std::uint8_t>(c) : '?');
                break;
            default: {
                const bool bigEndian = kind_ == Kind::Utf16Be;
                if (c < 0x10000) {
                    AppendUnit(out, c, bigEndian);
                } else {
                    // Code points above U+FFFF take a surrogate pair. U+1F600 less 0x10000 is
                    // 0xF600: its upper bits, 0x3D, give D83D and its low ten bits, 0x200, give
                    // DE00.
                    AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
                    AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
                }
            }
        }
    }
    return out;
}

std::string TextEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::string out;
    switch (kind_) {
        case Kind::Utf8:
            out.assign(bytes.begin(), bytes.end());
            break;
        case Kind::Ascii:
            for (const std::uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
            break;
        case Kind::Latin1:
            // A Latin-1 byte is its own code point, so E9 becomes the two UTF-8 bytes C3 A9.
            for (const std::uint8_t b : bytes) Engine::AppendUtf8(out, b);
            break;
        default:
            out = DecodeUtf16(bytes);
    }
    return out;
}

std::string TextEncoding::DecodeUtf16(std::span<const std::uint8_t> bytes) const {
    const bool bigEndian = kind_ == Kind::Utf16Be;
    const auto unitAt = [&](std::size_t i) -> char32_t {
        return bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    };
    std::string out;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // A high surrogate is joined only when a whole second unit follows and is a low surrogate.
        // The extra step of 2 then skips that unit, on top of the loop's own step.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                Engine::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner uses up just its own two bytes, so D83D 0041 decodes to
        // U+FFFD and then "A".
        Engine::AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    if (i < bytes.size()) Engine::AppendUtf8(out, kReplacement);  // an odd trailing byte
    return out;
}

}  // namespace NetLib
