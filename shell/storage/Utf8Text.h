#pragma once

#include <string>
#include <string_view>

// Conversions of byte runs that other components expect as text.
namespace Utf8Text {

// The bytes as valid UTF-8: every ill-formed sequence (its maximal valid prefix, or a single byte) becomes
// U+FFFD, the way a decoder with replacement reads it.
std::string Sanitize(std::string_view bytes);

// One byte per code point: ASCII stays, any other code point (and every ill-formed byte) becomes '?'.
std::string ToAscii(std::string_view text);

}  // namespace Utf8Text
