#include "engine/text/CustomNumberFormat.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

namespace Engine {

namespace {

// One piece of a pattern section: a single pattern character, text written as it is (quoted runs,
// escaped characters, anything without meaning), or an exponent marker such as "E+00".
struct Token {
    enum class Kind { Symbol, Literal, Exponent };
    Kind kind;
    std::string_view text;
};

bool IsSymbol(char c) {
    return c == '#' || c == '0' || c == '.' || c == ',' || c == '%';
}

// Length of an exponent marker starting at `pos` ("E0", "e+00", "E-0"), 0 when the letter is literal.
std::size_t ExponentLength(std::string_view s, std::size_t pos) {
    std::size_t i = pos + 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || s[i] != '0') return 0;
    while (i < s.size() && s[i] == '0') ++i;
    return i - pos;
}

// Where the quoted run or escape starting at `pos` ends (one past it); `pos` + 1 for other characters.
std::size_t SkipQuoted(std::string_view s, std::size_t pos) {
    const char c = s[pos];
    if (c == '\\') return std::min(pos + 2, s.size());
    if (c != '\'' && c != '"') return pos + 1;
    const std::size_t close = s.find(c, pos + 1);
    return close == std::string_view::npos ? s.size() : close + 1;
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < pattern.size(); pos = SkipQuoted(pattern, pos)) {
        if (pattern[pos] != ';') continue;
        sections.push_back(pattern.substr(start, pos - start));
        start = pos + 1;
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

std::vector<Token> Tokenize(std::string_view section) {
    std::vector<Token> tokens;
    for (std::size_t pos = 0; pos < section.size();) {
        const char c = section[pos];
        if (IsSymbol(c)) {
            tokens.push_back({Token::Kind::Symbol, section.substr(pos, 1)});
            ++pos;
        } else if (const std::size_t length = (c == 'E' || c == 'e') ? ExponentLength(section, pos) : 0) {
            tokens.push_back({Token::Kind::Exponent, section.substr(pos, length)});
            pos += length;
        } else if (c == '\\' || c == '\'' || c == '"') {
            const std::size_t end = SkipQuoted(section, pos);
            // The text between the quotes (an unclosed quote runs to the end), or the escaped character.
            const bool closed = c != '\\' && end > pos + 1 && section[end - 1] == c;
            tokens.push_back(
                {Token::Kind::Literal, section.substr(pos + 1, end - pos - 1 - (closed ? 1 : 0))});
            pos = end;
        } else {
            tokens.push_back({Token::Kind::Literal, section.substr(pos, 1)});
            ++pos;
        }
    }
    return tokens;
}

// What a section asks for, in digit places counted from its left.
struct Layout {
    int digitCount = 0;       // '0' and '#' places, exponent excluded
    int decimalPos = -1;      // places before the point
    int firstZero = INT_MAX;  // index of the first '0' place
    int lastZero = 0;         // one past the last '0' place
    int scaleAdjust = 0;      // powers of ten from '%' and scaling commas
    bool grouped = false;
    bool scientific = false;
};

Layout Analyse(const std::vector<Token>& tokens) {
    Layout layout;
    int commaPos = -1;
    int commaCount = 0;
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::Exponent) layout.scientific = true;
        if (token.kind != Token::Kind::Symbol) continue;
        switch (token.text[0]) {
            case '0':
                layout.firstZero = std::min(layout.firstZero, layout.digitCount);
                layout.lastZero = ++layout.digitCount;
                break;
            case '#':
                ++layout.digitCount;
                break;
            case '.':
                if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
                break;
            case ',':
                // Commas between integer places group; a run of them right before the point scales.
                if (layout.digitCount == 0 || layout.decimalPos >= 0) break;
                if (commaPos == layout.digitCount) {
                    ++commaCount;
                    break;
                }
                if (commaPos >= 0) layout.grouped = true;
                commaPos = layout.digitCount;
                commaCount = 1;
                break;
            case '%':
                layout.scaleAdjust += 2;
                break;
        }
    }
    if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
    if (commaPos >= 0) {
        if (commaPos == layout.decimalPos)
            layout.scaleAdjust -= 3 * commaCount;
        else
            layout.grouped = true;
    }
    return layout;
}

void AppendExponent(std::string& out, std::string_view marker, int exponent) {
    out += marker[0];
    std::size_t zeros = marker.size() - 1;
    if (marker.size() > 1 && (marker[1] == '+' || marker[1] == '-')) {
        if (exponent >= 0 && marker[1] == '+') out += '+';
        --zeros;
    }
    if (exponent < 0) out += '-';
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < zeros) out.append(zeros - digits.size(), '0');
    out += digits;
}

// Writes the number through a section's tokens: extra integer digits go out at the first place,
// missing ones show as '0' only where the pattern has a '0' place.
class Writer {
  public:
    Writer(const DecimalNumber& number, const Layout& layout) : number_(number), layout_(layout) {
        const int decimalPos = layout.decimalPos;
        forcedLeading_ = layout.firstZero < decimalPos ? decimalPos - layout.firstZero : 0;
        forcedTrailing_ = layout.lastZero > decimalPos ? decimalPos - layout.lastZero : 0;
        if (layout.scientific) {
            position_ = decimalPos;
            surplus_ = 0;
        } else {
            position_ = std::max(number.scale, decimalPos);
            surplus_ = number.scale - decimalPos;
        }
    }

    std::string Write(const std::vector<Token>& tokens, bool withSign) {
        if (withSign) out_ += '-';
        for (const Token& token : tokens) {
            if (token.kind == Token::Kind::Literal) {
                out_ += token.text;
            } else if (token.kind == Token::Kind::Exponent) {
                AppendExponent(out_, token.text, number_.isZero() ? 0 : number_.scale - layout_.decimalPos);
            } else {
                WriteSymbol(token.text[0]);
            }
        }
        return std::move(out_);
    }

  private:
    void WriteSymbol(char symbol) {
        if (symbol == '#' || symbol == '0' || symbol == '.') FlushSurplus();
        switch (symbol) {
            case '#':
            case '0':
                WritePlace();
                break;
            case '.':
                if (position_ == 0 && !pointWritten_ &&
                    (forcedTrailing_ < 0 || (layout_.decimalPos < layout_.digitCount && HasDigits()))) {
                    out_ += '.';
                    pointWritten_ = true;
                }
                break;
            case '%':
                out_ += '%';
                break;
            default:  // ',' only steers grouping and scaling
                break;
        }
    }

    void FlushSurplus() {
        for (; surplus_ > 0; --surplus_) Emit(NextDigit());
    }

    void WritePlace() {
        char c = 0;
        if (surplus_ < 0) {
            ++surplus_;
            if (position_ <= forcedLeading_) c = '0';
        } else if (HasDigits()) {
            c = NextDigit();
        } else if (position_ > forcedTrailing_) {
            c = '0';
        }
        if (c != 0) {
            Emit(c);
        } else {
            --position_;
        }
    }

    void Emit(char digit) {
        out_ += digit;
        if (layout_.grouped && position_ > 1 && (position_ - 1) % 3 == 0) out_ += ',';
        --position_;
    }

    bool HasDigits() const { return next_ < number_.digits.size(); }
    char NextDigit() { return HasDigits() ? number_.digits[next_++] : '0'; }

    const DecimalNumber& number_;
    const Layout& layout_;
    std::string out_;
    std::size_t next_ = 0;
    int position_ = 0;        // integer places still to write; zero at the point, negative after it
    int surplus_ = 0;         // > 0: integer digits beyond the places; < 0: places beyond the digits
    int forcedLeading_ = 0;   // integer places at or below this show '0'
    int forcedTrailing_ = 0;  // fraction places above this (negative) show '0'
    bool pointWritten_ = false;
};

std::string_view SectionOrFirst(const std::vector<std::string_view>& sections, std::size_t index) {
    return index < sections.size() && !sections[index].empty() ? sections[index] : sections[0];
}

}  // namespace

std::string CustomNumberFormat::Apply(const DecimalNumber& number, std::string_view pattern) {
    const std::vector<std::string_view> sections = SplitSections(pattern);
    const std::size_t wanted = number.isZero() ? 2 : number.negative ? 1 : 0;
    std::string_view section = SectionOrFirst(sections, wanted);
    std::vector<Token> tokens = Tokenize(section);
    Layout layout = Analyse(tokens);

    DecimalNumber rounded = number;
    if (!rounded.isZero()) {
        rounded.ShiftScale(layout.scaleAdjust);
        rounded.RoundAt(layout.scientific ? layout.digitCount
                                          : rounded.scale + layout.digitCount - layout.decimalPos);
        if (rounded.isZero() && SectionOrFirst(sections, 2).data() != section.data()) {
            section = SectionOrFirst(sections, 2);
            tokens = Tokenize(section);
            layout = Analyse(tokens);
        }
    }
    // Only the first section writes a sign, and only for a value that is not zero once rounded.
    const bool withSign = section.data() == sections[0].data() && rounded.negative && !rounded.isZero();
    return Writer(rounded, layout).Write(tokens, withSign);
}

}  // namespace Engine
