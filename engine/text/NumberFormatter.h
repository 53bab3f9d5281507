#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Numbers under .NET-style numeric format strings in the invariant culture.
// Standard formats are one letter and an optional precision of up to two digits:
// C, D, E, F, G, N, P, X (and lower case; R for floating point). Anything else is a custom
// pattern (see CustomNumberFormat). An empty format gives the plain text form.
// Throws FormatException for an unknown letter or one that does not apply to the type.
class NumberFormatter {
  public:
    // `bits` is the width of the original type, used by X for negative values.
    static std::string FormatSigned(std::int64_t value, int bits, std::string_view format);
    static std::string FormatUnsigned(std::uint64_t value, std::string_view format);
    static std::string FormatDouble(double value, std::string_view format);
    static std::string FormatFloat(float value, std::string_view format);
};

}  // namespace Engine
