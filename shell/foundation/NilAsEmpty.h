#pragma once

#include <optional>
#include <string>
#include <string_view>

// For Lua bindings of text operations: nil reads as the empty text.
template <std::string (*Fn)(std::string_view)>
std::string NilAsEmpty(std::optional<std::string_view> text) {
    return Fn(text.value_or(std::string_view{}));
}
