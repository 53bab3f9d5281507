/*
 * Formats integers and floating-point values by splitting the format into a letter and precision,
 * or handing it to CustomNumberFormat when it is not of that form. Integers travel as a magnitude,
 * a sign and a two's complement pattern; floating-point values go through std::to_chars and back
 * into decimal digits. Both paths then share the layout helpers, which write unsigned text, and
 * the sign or symbol is added last. The layout helpers do not round, so a number must be cut to
 * its precision before it reaches them.
 */
#include "engine/text/NumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "engine/text/CustomNumberFormat.h"
#include "engine/text/DecimalNumber.h"
#include "engine/text/FormatException.h"

namespace Engine {

namespace {

constexpr const char* kCurrencySymbol = "\xC2\xA4";  // the invariant culture's generic currency sign
constexpr int kDefaultDecimals = 2;                  // F, N, P and C without a precision
constexpr int kDefaultExponentDecimals = 6;          // E without a precision

struct StandardFormat {
    char letter;    // as written: the case of E, G and X carries into the output
    int precision;  // -1 when absent
    // Clearing bit 0x20 upper-cases an ASCII letter, and ParseStandard lets nothing else in here.
    char upper() const { return static_cast<char>(letter & ~0x20); }
};

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter followed by at most two digits; anything else is a custom pattern.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    // An empty format also yields nullopt, so callers test for it separately before choosing a
    // custom pattern.
    if (format.empty() || format.size() > 3 || !IsAsciiLetter(format[0])) return std::nullopt;
    int precision = -1;
    for (const char c : format.substr(1)) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        // The max turns the -1 marker into 0 before the first digit, so "F0" gives 0, "N12" gives
        // 12 and a bare "F" stays at -1.
        precision = std::max(precision, 0) * 10 + (c - '0');
    }
    return StandardFormat{format[0], precision};
}

int OrDefault(int precision, int fallback) {
    return precision < 0 ? fallback : precision;
}

std::string WithSign(bool negative, std::string body) {
    return negative ? "-" + body : body;
}

void AppendIntegerPart(std::string& out, const DecimalNumber& number, bool grouped) {
    // A scale of zero or less means the value is below 1, which still shows one zero before the
    // point.
    if (number.scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < number.scale; ++i) {
        out += number.DigitAt(i);
        // Counts the integer digits still to come, so 1234567 gets its commas with 6 and 3 left,
        // and none after the last digit.
        const int remaining = number.scale - 1 - i;
        if (grouped && remaining > 0 && remaining % 3 == 0) out += ',';
    }
}

std::string Fixed(const DecimalNumber& number, int decimals, bool grouped) {
    std::string out;
    AppendIntegerPart(out, number, grouped);
    if (decimals > 0) {
        out += '.';
        // DigitAt returns '0' on either side of the stored digits: 0.05 has scale -1, so index -1
        // gives the 0 and index 0 gives the 5.
        for (int i = 0; i < decimals; ++i) out += number.DigitAt(number.scale + i);
    }
    return out;
}

void AppendExponent(std::string& out, char letter, int exponent, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    out.append(static_cast<std::size_t>(std::max(0, minDigits - static_cast<int>(digits.size()))), '0');
    out += digits;
}

// E: one digit, the point and `decimals` digits, a signed exponent of at least three digits.
std::string Scientific(const DecimalNumber& number, int decimals, char letter) {
    std::string out(1, number.DigitAt(0));
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += number.DigitAt(i);
    }
    // Scale counts from 0.d1d2, one more than the exponent of d1.d2. Zero has scale 0 and would
    // otherwise show an exponent of -1.
    AppendExponent(out, letter, number.isZero() ? 0 : number.scale - 1, 3);
    return out;
}

// G: positional unless the decimal exponent passes maxDigits or the value is below 1E-04; then
// one digit before the point and an exponent of at least two digits. Trailing zeros never show.
std::string General(const DecimalNumber& number, int maxDigits, char exponentLetter) {
    int position = number.scale;
    const bool scientific = position > maxDigits || position < -3;
    // One digit goes before the point; the real exponent is still read from number.scale below.
    if (scientific) position = 1;
    std::string out;
    std::size_t next = 0;
    if (position > 0) {
        // Places beyond the stored digits are filled with zeros, so digits 12 with scale 4 give
        // "1200".
        for (int i = 0; i < position; ++i) out += next < number.digits.size() ? number.digits[next++] : '0';
    } else {
        out += '0';
    }
    // The point appears only when digits follow it. A negative position adds the zeros between
    // point and first digit: 0.0001 has scale -3 and gets three.
    if (next < number.digits.size() || position < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(std::max(0, -position)), '0');
        out.append(number.digits, next);
    }
    if (scientific) AppendExponent(out, exponentLetter, number.scale - 1, 2);
    return out;
}

char GeneralExponentLetter(const StandardFormat& format) {
    return format.letter == 'g' ? 'e' : 'E';
}

// The sign and symbol patterns of the invariant culture: "-n", "-n %", "(¤n)".
std::string Decorate(char upper, bool negative, std::string body) {
    if (upper == 'C') return negative ? "(" + (kCurrencySymbol + body) + ")" : kCurrencySymbol + body;
    if (upper == 'P') return WithSign(negative, std::move(body)) + " %";
    return WithSign(negative, std::move(body));
}

std::string ZeroPadded(std::string digits, int width) {
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::string Hexadecimal(std::uint64_t bits, int precision, bool lower) {
    // 64 bits need at most 16 hexadecimal digits, and to_chars writes no terminator.
    char buffer[17];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    std::string digits(buffer, result.ptr);
    if (!lower)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    return ZeroPadded(std::move(digits), precision);
}

// Shared by signed and unsigned integers. Only X reads twosComplement; D and plain G print the
// magnitude directly, and the other letters lay out its decimal digits.
std::string FormatInteger(std::uint64_t magnitude, bool negative, std::uint64_t twosComplement,
                          std::string_view format) {
    DecimalNumber number = DecimalNumber::FromMagnitude(magnitude, negative);
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!format.empty() && !standard) return CustomNumberFormat::Apply(number, format);
    const StandardFormat spec = standard.value_or(StandardFormat{'G', -1});
    const int precision = spec.precision;
    switch (spec.upper()) {
        case 'D':
            return WithSign(negative, ZeroPadded(std::to_string(magnitude), precision));
        case 'X':
            return Hexadecimal(twosComplement, precision, spec.letter == 'x');
        case 'F':
        case 'N':
        case 'C':
            return Decorate(spec.upper(), negative,
                            Fixed(number, OrDefault(precision, kDefaultDecimals), spec.upper() != 'F'));
        case 'P':
            // Percent moves the point two places without arithmetic on the magnitude, so large
            // values cannot overflow: 5 becomes "500.00 %".
            number.ShiftScale(2);
            return Decorate('P', negative, Fixed(number, OrDefault(precision, kDefaultDecimals), true));
        case 'E': {
            const int decimals = OrDefault(precision, kDefaultExponentDecimals);
            // One digit stands before the point, hence the extra one. With E2, 9996 is cut to
            // three digits, carries to 1 with scale 5 and prints "1.00E+004".
            number.RoundAt(decimals + 1);
            return WithSign(negative, Scientific(number, decimals, spec.letter));
        }
        case 'G':
            // Without a precision, or with G0, every digit shows. With G2, 12345 keeps 12 at scale
            // 5, which passes the limit of 2 and gives "1.2E+04".
            if (precision <= 0) return WithSign(negative, std::to_string(magnitude));
            number.RoundAt(precision);
            return WithSign(negative, General(number, precision, GeneralExponentLetter(spec)));
        default:
            throw FormatException(FormatException::kBadSpecifier);
    }
}

template <typename T>
struct FloatTraits;
template <>
struct FloatTraits<float> {
    static constexpr int kCustomDigits = 7;    // digits a custom pattern starts from
    static constexpr int kRoundTripFloor = 7;  // positional up to this exponent at least
};
template <>
struct FloatTraits<double> {
    static constexpr int kCustomDigits = 15;
    static constexpr int kRoundTripFloor = 15;
};

template <typename T>
DecimalNumber ToDecimal(T value, std::chars_format style, int precision) {
    // That is 309 integer digits, a sign, a point and 99 decimals, 410 characters; P asks for two
    // more decimals and still fits.
    char buffer[512];  // fixed notation of the largest double with 99 decimals fits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, style, precision);
    return DecimalNumber::FromChars(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

template <typename T>
DecimalNumber ShortestDecimal(T value) {
    char buffer[64];
    // Scientific keeps the digits to the shortest that round-trip; plain notation may print an
    // integer's exact digits instead.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return DecimalNumber::FromChars(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

template <typename T>
std::string Shortest(T value, char exponentLetter) {
    const DecimalNumber number = ShortestDecimal(value);
    // A value with more digits than the floor stays positional as far as its own digits reach: the
    // double 1234567890123456 prints in full, while 1e15 has scale 16 against a limit of 15 and
    // prints "1E+15".
    const int maxDigits = std::max(static_cast<int>(number.digits.size()), FloatTraits<T>::kRoundTripFloor);
    return WithSign(number.negative, General(number, maxDigits, exponentLetter));
}

bool AppliesToFloatingPoint(char upper) {
    return upper == 'C' || upper == 'E' || upper == 'F' || upper == 'G' || upper == 'N' || upper == 'P' ||
           upper == 'R';
}

template <typename T>
std::string FormatFloating(T value, std::string_view format) {
    const std::optional<StandardFormat> standard = ParseStandard(format);
    // Checked before NaN and infinity, so a letter that does not apply throws whatever the value
    // is.
    if (standard && !AppliesToFloatingPoint(standard->upper()))
        throw FormatException(FormatException::kBadSpecifier);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (format.empty()) return Shortest(value, 'E');
    if (!standard)
        return CustomNumberFormat::Apply(
            ToDecimal(value, std::chars_format::scientific, FloatTraits<T>::kCustomDigits - 1), format);

    const StandardFormat spec = *standard;
    const int precision = spec.precision;
    switch (spec.upper()) {
        case 'F':
        case 'N':
        case 'C': {
            const int decimals = OrDefault(precision, kDefaultDecimals);
            // to_chars rounds the stored binary value, so 1.005, held slightly below that, gives
            // "1.00" under F2. The sign survives rounding to zero: -0.001 gives "-0.00".
            const DecimalNumber number = ToDecimal(value, std::chars_format::fixed, decimals);
            return Decorate(spec.upper(), number.negative, Fixed(number, decimals, spec.upper() != 'F'));
        }
        case 'P': {
            const int decimals = OrDefault(precision, kDefaultDecimals);
            // The two extra decimals become integer places after the shift, so rounding happens at
            // the last digit shown: 0.12345 under P1 is cut to 0.123 and prints "12.3 %".
            DecimalNumber number = ToDecimal(value, std::chars_format::fixed, decimals + 2);
            number.ShiftScale(2);
            return Decorate('P', number.negative, Fixed(number, decimals, true));
        }
        case 'E': {
            const int decimals = OrDefault(precision, kDefaultExponentDecimals);
            const DecimalNumber number = ToDecimal(value, std::chars_format::scientific, decimals);
            return WithSign(number.negative, Scientific(number, decimals, spec.letter));
        }
        case 'G':
            if (precision > 0) {
                // Rounding comes before the choice of layout, so a carry counts towards it. With
                // G3, 1234.5 becomes 1.23e+03, whose scale 4 exceeds 3, and prints "1.23E+03".
                const DecimalNumber number = ToDecimal(value, std::chars_format::scientific, precision - 1);
                return WithSign(number.negative, General(number, precision, GeneralExponentLetter(spec)));
            }
            return Shortest(value, GeneralExponentLetter(spec));
        default:  // R
            return Shortest(value, 'E');
    }
}

std::uint64_t Magnitude(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic keeps the smallest int64 valid, giving 2^63 where a signed
    // negation would overflow.
    return value < 0 ? ~bits + 1 : bits;
}

std::uint64_t TwosComplement(std::int64_t value, int bits) {
    const auto all = static_cast<std::uint64_t>(value);
    // Drops the sign extension above the original width, so a 16-bit -1 gives FFFF. Width 64 is
    // handled apart because shifting a 64-bit value by 64 is undefined.
    return bits >= 64 ? all : all & ((std::uint64_t{1} << bits) - 1);
}

}  // namespace

std::string NumberFormatter::FormatSigned(std::int64_t value, int bits, std::string_view format) {
    return FormatInteger(Magnitude(value), value < 0, TwosComplement(value, bits), format);
}

std::string NumberFormatter::FormatUnsigned(std::uint64_t value, std::string_view format) {
    return FormatInteger(value, false, value, format);
}

std::string NumberFormatter::FormatDouble(double value, std::string_view format) {
    return FormatFloating(value, format);
}

std::string NumberFormatter::FormatFloat(float value, std::string_view format) {
    return FormatFloating(value, format);
}

}  // namespace Engine
