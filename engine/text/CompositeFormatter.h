#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/FormatArg.h"

namespace Engine {

// .NET-style composite formatting in the invariant culture: literal text with items
// "{index[,alignment][:format]}" and the escapes "{{" and "}}". The alignment pads with spaces to
// its width (right-aligned, or left-aligned when negative); the format reaches numeric arguments
// (see NumberFormatter) and is ignored by the others.
// Throws FormatException for a malformed item, a stray brace or an index past the arguments.
std::string Format(std::string_view format, std::span<const FormatArg> args);

// Format(fmt, 1, "two", 3.5). The arguments are viewed, not copied, for the length of the call.
template <typename... Args>
requires(!(sizeof...(Args) == 1 && (std::is_convertible_v<const Args&, std::span<const FormatArg>> &&
                                    ...))) std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return Format(format, std::span<const FormatArg>());
    } else {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return Format(format, std::span<const FormatArg>(list));
    }
}

}  // namespace Engine
