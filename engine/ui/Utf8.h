#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Code points of UTF-8 text; a malformed or truncated sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Engine
