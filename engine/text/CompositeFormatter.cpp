/*
 * Expands a format string in one pass, copying literal text up to the next brace and then handling
 * an escape or an item. Format owns the read position and lends it to ItemParser by reference, so
 * scanning resumes right after the item's closing brace. An item's format is a view into the
 * format string, not a copy. Any error throws, and the output built so far is lost.
 */
#include "engine/text/CompositeFormatter.h"

#include <cstddef>

#include "engine/text/FormatException.h"

namespace Engine {

namespace {

constexpr int kWidthLimit = 1'000'000;
constexpr std::size_t kIndexLimit = 1'000'000;

struct FormatItem {
    std::size_t index = 0;
    int width = 0;  // negative: left-aligned
    std::string_view format;
};

[[noreturn]] void ThrowBadFormat() {
    throw FormatException(FormatException::kBadFormat);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an item after its opening brace, leaving `pos` past the closing one. Spaces may follow
// the index and surround the alignment; the format runs to the first '}' and holds no '{'.
class ItemParser {
  public:
    ItemParser(std::string_view text, std::size_t& pos) : text_(text), pos_(pos) {}

    FormatItem Parse() {
        FormatItem item;
        if (!IsDigit(Peek())) ThrowBadFormat();
        for (; IsDigit(Peek()); ++pos_) {
            // Further digits are consumed but no longer added, so the index cannot overflow:
            // 12345678 stops at 1234567 and then normally fails as a bad index, not as a bad
            // format.
            if (item.index < kIndexLimit)
                item.index = item.index * 10 + static_cast<std::size_t>(Peek() - '0');
        }
        SkipSpaces();
        if (Peek() == ',') {
            ++pos_;
            SkipSpaces();
            item.width = ParseWidth();
            SkipSpaces();
        }
        if (Peek() == ':') {
            const std::size_t start = ++pos_;
            while (Peek() != '}') {
                // At the end Peek gives '\0', which is not '}', so without the AtEnd test this
                // loop would not stop.
                if (AtEnd() || Peek() == '{') ThrowBadFormat();
                ++pos_;
            }
            item.format = text_.substr(start, pos_ - start);
        }
        if (Peek() != '}') ThrowBadFormat();
        ++pos_;
        return item;
    }

  private:
    int ParseWidth() {
        const bool left = Peek() == '-';
        if (left) ++pos_;
        if (!IsDigit(Peek())) ThrowBadFormat();
        int width = 0;
        for (; IsDigit(Peek()); ++pos_) {
            width = width * 10 + (Peek() - '0');
            // Testing after each digit keeps the value below 10,000,000, well inside an int; the
            // largest width accepted is 999999.
            if (width >= kWidthLimit) ThrowBadFormat();
        }
        return left ? -width : width;
    }

    void SkipSpaces() {
        while (Peek() == ' ') ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' past the end matches none of the characters looked for, so callers can peek without
    // a bounds check.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    std::string_view text_;
    std::size_t& pos_;
};

// Width as .NET counts it, in UTF-16 units: one per code point, two above the basic plane.
std::size_t TextWidth(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are not counted. A two-byte "é" gives 1, and a four-byte emoji gives
        // 2 through the extra step for lead bytes from 0xF0.
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

void AppendAligned(std::string& out, const std::string& text, int width) {
    const std::size_t wanted = static_cast<std::size_t>(width < 0 ? -width : width);
    const std::size_t have = TextWidth(text);
    const std::size_t padding = have < wanted ? wanted - have : 0;
    if (width > 0) out.append(padding, ' ');
    out += text;
    if (width < 0) out.append(padding, ' ');
}

}  // namespace

std::string Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 8 * args.size());
    std::size_t pos = 0;
    while (pos < format.size()) {
        const std::size_t brace = format.find_first_of("{}", pos);
        out.append(
            format.substr(pos, brace == std::string_view::npos ? std::string_view::npos : brace - pos));
        if (brace == std::string_view::npos) break;
        pos = brace + 1;
        const char ch = format[brace];
        // Doubled braces are tested before items, from left to right: "{{{0}}}" with 5 gives
        // "{5}".
        if (pos < format.size() && format[pos] == ch) {  // "{{" or "}}"
            out += ch;
            ++pos;
            continue;
        }
        if (ch == '}') ThrowBadFormat();
        const FormatItem item = ItemParser(format, pos).Parse();
        if (item.index >= args.size()) throw FormatException(FormatException::kBadIndex);
        AppendAligned(out, args[item.index].ToString(item.format), item.width);
    }
    return out;
}

}  // namespace Engine
