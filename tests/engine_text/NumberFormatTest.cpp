/*
 * Checks how a single FormatArg turns into text under an empty format, a standard specifier such
 * as F2, or a custom pattern such as "#,##0". Each table row holds a value, a format and the
 * expected text, and a shared helper compares them. The tables also pin down that standard and
 * custom formats round differently, and that integer width and floating-point precision affect the
 * result. The last test covers specifiers that do not apply to the value's type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/FormatArg.h"
#include "engine/text/FormatException.h"

namespace Engine {
namespace {

struct Case {
    FormatArg value;
    std::string_view format;
    std::string_view expected;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // The trace shows both the format and the expected text, because many rows share the same
        // format.
        SCOPED_TRACE(std::string(c.format) + " -> " + std::string(c.expected));
        EXPECT_EQ(c.value.ToString(c.format), c.expected);
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberFormat, IntegersUnderStandardFormats) {
    // Hexadecimal output depends on the argument's own width, so -1 gives four digits as int16 and
    // sixteen as int64. E writes at least three exponent digits and G at least two. G turns to
    // scientific form when the number needs more digits than the precision: 12345 does under G3
    // but not under g7. The currency literals are split in two because a hex escape would
    // otherwise swallow the digit 1 that follows it.
    ExpectAll({
        {42, "", "42"},
        {-42, "", "-42"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "N0", "18,446,744,073,709,551,615"},
        {42, "D5", "00042"},
        {-42, "D5", "-00042"},
        {0, "D", "0"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {6, "X8", "00000006"},
        {-1, "X8", "FFFFFFFF"},  // int: 32-bit two's complement
        {std::int64_t{-1}, "X", "FFFFFFFFFFFFFFFF"},
        {std::int16_t{-1}, "X", "FFFF"},
        {std::int8_t{-2}, "x", "fe"},
        {std::uint32_t{0xDEADBEEF}, "X8", "DEADBEEF"},
        {1234567, "N0", "1,234,567"},
        {1234567, "N", "1,234,567.00"},
        {-1234, "N1", "-1,234.0"},
        {123, "N0", "123"},
        {5, "F", "5.00"},
        {5, "F0", "5"},
        {-5, "f3", "-5.000"},
        {12345, "E2", "1.23E+004"},
        {12355, "E2", "1.24E+004"},  // integers round half away from zero
        {0, "E", "0.000000E+000"},
        {-12345, "e0", "-1e+004"},
        {12345, "G", "12345"},
        {12345, "G3", "1.23E+04"},
        {12345, "g7", "12345"},
        {1, "P0", "100 %"},
        {-1, "P", "-100.00 %"},
        {1234, "C",
         "\xC2\xA4"
         "1,234.00"},
        {-1, "C0",
         "(\xC2\xA4"
         "1)"},
    });
}

TEST(NumberFormat, FloatingPointWithoutFormatIsShortestRoundTrip) {
    // Without a format the result has just enough digits to read back as the same value of its own
    // type, so 0.1f prints as 0.1. The switch to scientific form depends on more than size:
    // 16777216.0f has eight significant digits and stays positional, while the smaller 1e7f has
    // one and does not. NaN and the infinities ignore the format they are given.
    ExpectAll({
        {0.1, "", "0.1"},
        {0.1f, "", "0.1"},
        {0.3f, "", "0.3"},
        {3.0, "", "3"},
        {100.0, "", "100"},
        {123.456, "", "123.456"},
        {1.0 / 3.0, "", "0.3333333333333333"},
        {-2.5, "", "-2.5"},
        {0.0, "", "0"},
        {-0.0, "", "-0"},
        {1e14, "", "100000000000000"},
        {1e15, "", "1E+15"},  // positional while the exponent stays within 15 digits
        {1e21, "", "1E+21"},
        {123456789012345678.0, "", "1.2345678901234568E+17"},
        {1152921504606846976.0, "", "1.152921504606847E+18"},  // shortest digits, not the exact integer
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "", "5E-324"},
        {1234567.0f, "", "1234567"},
        {16777216.0f, "", "16777216"},
        {1e7f, "", "1E+07"},  // float: within 7 digits
        {1.5e-5f, "", "1.5E-05"},
        {std::nan(""), "", "NaN"},
        {kInf, "", "Infinity"},
        {-kInf, "F2", "-Infinity"},
        {std::nan(""), "0.00", "NaN"},
        {0.1, "R", "0.1"},
        {1e21, "g", "1e+21"},
    });
}

TEST(NumberFormat, FloatingPointUnderStandardFormats) {
    // These formats round the exact binary value: 0.1f under F10 shows the float's error as
    // 0.1000000015, and -1.5 under F0 is a true tie that goes to the even -2. A negative value
    // that rounds to zero keeps its sign, so -0.5 under N0 gives "-0".
    ExpectAll({
        {3.14159, "F1", "3.1"},
        {3.14159, "F", "3.14"},
        {2.675, "F2", "2.67"},  // the double just below 2.675: exact digits decide
        {0.125, "F2", "0.12"},  // an exact half goes to the even digit
        {0.1f, "F10", "0.1000000015"},
        {1e20, "F0", "100000000000000000000"},
        {-1.5, "F0", "-2"},
        {1234567.891, "N2", "1,234,567.89"},
        {-0.5, "N0", "-0"},
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e2", "1.23e+003"},
        {0.00012, "E1", "1.2E-004"},
        {1234.5678, "G3", "1.23E+03"},
        {1234.5678, "G10", "1234.5678"},
        {0.000012345, "g2", "1.2e-05"},
        {100.0, "G2", "1E+02"},
        {0.1234, "P1", "12.3 %"},
        {-0.5, "P0", "-50 %"},
        {1234.5, "C",
         "\xC2\xA4"
         "1,234.50"},
        {12.5f, "F1", "12.5"},
    });
}

TEST(NumberFormat, CustomPatterns) {
    // The same inputs can differ from the standard formats: 2.675 gives 2.68 here but 2.67 under
    // F2. Each trailing comma divides by 1000 before rounding, so 1234567 becomes 1234.567 and
    // then 1,235. A negative section supplies its own marks, which is why -5 under "0;(0)" has no
    // minus sign. A # drops a zero that 0 would print: 0.5 is ".5" under "#.##" and "0.5" under
    // "0.##". A percent sign multiplies by 100 and, unlike P, adds no space.
    ExpectAll({
        {5, "00", "05"},
        {123, "00", "123"},
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {0, "#", ""},
        {1234567, "#,##0,", "1,235"},  // a comma before the point divides by 1000
        {1234567890, "#,##0,,", "1,235"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},
        {-5, "0;", "-5"},  // an empty section falls back to the first, with its sign
        {12.34, "0.0", "12.3"},
        {1.005, "0.00", "1.01"},  // custom patterns start from 15 digits, then round half up
        {2.675, "0.00", "2.68"},
        {0.05, "0.0", "0.1"},
        {-1.5, "0.0", "-1.5"},
        {-0.04, "0.0", "0.0"},  // rounds to zero: no sign
        {3.14159, "00.00", "03.14"},
        {0.5, "#.##", ".5"},
        {0.5, "0.##", "0.5"},
        {2.0, "0.##", "2"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "#,##0", "1,234,568"},
        {1e-10, "0.00", "0.00"},
        {0.5, "0%", "50%"},
        {0.123, "0.0%", "12.3%"},
        {12345.678, "0.0E+00", "1.2E+04"},
        {0.000123, "0.00e0", "1.23e-4"},
        {5, "'#'0", "#5"},
        {5, "\\#0", "#5"},
        {5, "0 'units'", "5 units"},
        {42, "[0]", "[42]"},
        {12.5f, "0.0", "12.5"},
        {0.1f, "0.000000000", "0.100000000"},  // float: 7 digits before rounding
    });
}

TEST(NumberFormat, SpecifiersThatDoNotApplyThrow) {
    // D and X refuse floating-point values, and R refuses integers though doubles accept it. The
    // other letters are not specifiers at all, and they are rejected rather than copied out as
    // literal text. The expected field stays empty because no text is compared.
    const std::vector<Case> invalid = {
        {1.5, "D", ""}, {1.5, "X2", ""}, {1.5f, "d", ""}, {5, "Z", ""},
        {5, "Q2", ""},  {5, "R", ""},    {2.0, "K", ""},
    };
    for (const Case& c : invalid) {
        SCOPED_TRACE(std::string(c.format));
        try {
            c.value.ToString(c.format);
            ADD_FAILURE() << "no exception";
        } catch (const FormatException& e) {
            EXPECT_STREQ(e.what(), "Format specifier was invalid.");
        }
    }
}

}  // namespace
}  // namespace Engine
