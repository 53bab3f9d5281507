#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace NetLib {

// The text encodings a script may name for block and body strings. Lua strings are UTF-8; Encode
// turns one into the encoding's bytes and Decode turns bytes back into UTF-8. Characters the encoding
// cannot hold become '?' (ASCII, Latin-1); malformed input becomes U+FFFD. Encoded text never gets a
// byte-order mark.
class TextEncoding {
public:
    enum class Kind { Utf8, Ascii, Utf16Le, Utf16Be, Latin1 };

    TextEncoding() = default;
    explicit TextEncoding(Kind kind) : kind_(kind) {}

    // "UTF-8", "ASCII", "UTF-16LE" (also "UTF-16", "Unicode"), "UTF-16BE" ("BigEndianUnicode"),
    // "Latin-1" ("ISO-8859-1"); any letter case, '-' and '_' ignored. Other names throw
    // std::invalid_argument naming them.
    static TextEncoding Named(std::string_view name);

    Kind kind() const { return kind_; }
    std::vector<std::uint8_t> Encode(std::string_view utf8) const;
    std::string Decode(std::span<const std::uint8_t> bytes) const;

private:
    std::string DecodeUtf16(std::span<const std::uint8_t> bytes) const;

    Kind kind_ = Kind::Utf8;
};

}  // namespace NetLib
