/*
 * Turns integers and std::to_chars text into bare decimal digits with a power-of-ten scale, and
 * rounds them to a digit count. Both factories first collect raw digits and set the scale to the
 * number of places before the point, then Normalise strips the outer zeros so that zero is the
 * number without digits. RoundAt normalises again because a cut can leave trailing zeros or
 * nothing.
 */
#include "engine/text/DecimalNumber.h"

#include <charconv>

namespace Engine {

namespace {

void Normalise(DecimalNumber& number) {
    const std::size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    number.digits.erase(0, first);
    // Only leading zeros move the scale: "0.05" arrives as 005 with scale 1 and leaves as 5 with
    // scale -1.
    number.scale -= static_cast<int>(first);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

}  // namespace

DecimalNumber DecimalNumber::FromMagnitude(std::uint64_t magnitude, bool negative) {
    DecimalNumber number;
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    number.digits.assign(buffer, result.ptr);
    number.scale = static_cast<int>(number.digits.size());
    number.negative = negative && magnitude != 0;
    Normalise(number);
    return number;
}

DecimalNumber DecimalNumber::FromChars(std::string_view text) {
    DecimalNumber number;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '-') {
        number.negative = true;
        pos = 1;
    }
    int integerDigits = 0;
    bool afterPoint = false;
    for (; pos < text.size() && text[pos] != 'e'; ++pos) {
        if (text[pos] == '.') {
            afterPoint = true;
            continue;
        }
        number.digits += text[pos];
        if (!afterPoint) ++integerDigits;
    }
    int exponent = 0;
    if (pos < text.size()) {
        ++pos;  // 'e'
        const bool negativeExponent = text[pos] == '-';
        // std::from_chars does not accept a leading '+', so the sign is skipped here and applied
        // afterwards.
        if (text[pos] == '+' || text[pos] == '-') ++pos;
        std::from_chars(text.data() + pos, text.data() + text.size(), exponent);
        if (negativeExponent) exponent = -exponent;
    }
    number.scale = integerDigits + exponent;
    Normalise(number);
    return number;
}

void DecimalNumber::RoundAt(int count) {
    if (count < 0) {
        digits.clear();
        scale = 0;
        return;
    }
    if (static_cast<std::size_t>(count) >= digits.size()) return;
    const bool roundUp = digits[static_cast<std::size_t>(count)] >= '5';
    digits.resize(static_cast<std::size_t>(count));
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') --i;
        // No kept digit can take the carry: 0.999 cut to two digits, or 0.7 cut to none, becomes
        // digit 1 with scale 1.
        if (i == 0) {
            digits = "1";
            ++scale;
        } else {
            // Carried nines would become trailing zeros, so they are dropped: 1996 cut to three
            // digits is 2 with scale 4.
            digits.resize(i);
            ++digits[i - 1];
        }
    }
    Normalise(*this);
}

}  // namespace Engine
