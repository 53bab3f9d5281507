#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// A finite number as decimal digits, the shape every numeric layout works on:
// value = 0.d1d2d3... x 10^scale, with no leading or trailing zero digits (zero has no digits).
struct DecimalNumber {
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
    // The i-th significant digit, '0' past the end.
    char DigitAt(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < digits.size()
                   ? digits[static_cast<std::size_t>(index)]
                   : '0';
    }

    static DecimalNumber FromMagnitude(std::uint64_t magnitude, bool negative);
    // Reads the text std::to_chars writes for a finite value: "-12.50", "1.5e-07", "3e+21".
    static DecimalNumber FromChars(std::string_view text);

    // Keeps the first `count` significant digits, rounding half away from zero on what is cut.
    // A result of zero keeps the sign flag (a negative float that rounds to zero is still "-0").
    void RoundAt(int count);
    // Multiplies by 10^by: percent, and the thousands a scaling comma divides by.
    void ShiftScale(int by) {
        if (!isZero()) scale += by;
    }
};

}  // namespace Engine
