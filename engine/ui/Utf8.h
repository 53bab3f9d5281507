#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Code points of UTF-8 text; a malformed or truncated sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// UTF-8 of code points (AppendUtf8 of each).
std::string EncodeUtf8(std::u32string_view text);

// Appends one code point as UTF-8 (1 to 4 bytes).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace Engine
