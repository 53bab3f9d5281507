/*
 * Turns marked-up UTF-8 into a list of characters, a parallel list holding one resolved style per
 * character, and a list of link ranges. Parse decodes the text and gives it to a Parser made for
 * that single call, since Run moves its output away at the end. Run offers a bracketed stretch to
 * Apply: an accepted tag changes the stacks of open tags and stores nothing, a refused one falls
 * through as plain text. Current computes a stored character's style from those stacks at that
 * moment, so later tags leave earlier characters alone. Link ends are filled in afterwards, on the
 * closing tag or at the end of the text.
 */
#include "engine/ui/RichTextMarkup.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

// from_chars stops at the first character it can't use, so the end check is what turns down "1G",
// which would otherwise pass as 1.
std::optional<int> HexByte(std::string_view two) {
    int value = 0;
    const auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    if (ec != std::errc() || end != two.data() + two.size()) return std::nullopt;
    return value;
}

std::optional<Color32> ParseColor(std::string_view value) {
    static const std::map<std::string_view, Color32> named{
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},     {"red", {255, 0, 0, 255}},
        {"green", {0, 255, 0, 255}},     {"blue", {0, 0, 255, 255}},    {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 128, 0, 255}},  {"grey", {128, 128, 128, 255}}};
    if (auto it = named.find(value); it != named.end()) return it->second;
    // '#' plus three or four pairs of digits. Testing the length first also guarantees that
    // value[0] exists, even when the value is empty.
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    if (value[0] != '#') return std::nullopt;
    // Alpha starts at 255, so a colour with three pairs comes out opaque.
    int channels[4] = {0, 0, 0, 255};
    // Seven characters give pairs at 1, 3 and 5; nine give a fourth at 7, which overwrites the
    // default alpha.
    for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        const auto byte = HexByte(value.substr(1 + i * 2, 2));
        if (!byte) return std::nullopt;
        channels[i] = *byte;
    }
    return Color32(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                   static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

class Parser {
public:
    StyledText Run(const std::u32string& text) {
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == '<') {
                const std::size_t close = text.find('>', i + 1);
                if (close != std::u32string::npos && Apply(Narrow(text.substr(i + 1, close - i - 1)))) {
                    i = close + 1;
                    continue;
                }
            }
            // After a refused tag just the '<' is stored and the scan moves one character on, so a
            // tag starting inside the refused stretch is still found: in "<<b>" the first '<'
            // becomes text and "<b>" opens bold.
            out_.chars.push_back(text[i]);
            out_.styles.push_back(Current());
            ++i;
        }
        // Links left open run to the end of the text. The end is exclusive: a link over the first
        // two characters gets 0 and 2.
        for (std::size_t open : openLinks_) out_.links[open].last = static_cast<int>(out_.chars.size());
        return std::move(out_);
    }

private:
    // Tags are ASCII; anything else makes the candidate text.
    static std::string Narrow(const std::u32string& tag) {
        std::string out;
        for (char32_t c : tag) {
            // Apply refuses an empty tag, so returning an empty string here means "not a tag".
            if (c > 0x7E) return {};
            out.push_back(static_cast<char>(c));
        }
        return out;
    }

    bool Apply(std::string_view tag) {
        if (tag.empty()) return false;
        // Closing tags are handled before the depth test, otherwise a full stack could no longer
        // be closed.
        if (tag.front() == '/') return Close(tag.substr(1));
        const std::size_t eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
        if (Depth() >= RichTextMarkup::kMaxDepth) return false;
        if (name == "b" && value.empty()) return Push('b');
        if (name == "i" && value.empty()) return Push('i');
        if (name == "color") return OpenColor(value);
        if (name == "size") return OpenSize(value);
        if (name == "link") return OpenLink(Unquoted(value));
        return false;
    }

    std::size_t Depth() const { return kinds_.size(); }

    // The true result lets an opener report its tag as accepted in the same statement.
    bool Push(char kind) {
        kinds_.push_back(kind);
        return true;
    }

    bool OpenColor(std::string_view value) {
        const auto color = ParseColor(value);
        if (!color) return false;
        colors_.push_back(*color);
        return Push('c');
    }

    // Stores a pair of absolute size and scale, where an absolute size of 0 marks a percentage:
    // "24" becomes {24, 1} and "150%" becomes {0, 1.5}. Both forms must be whole numbers from 1 to
    // 1000.
    bool OpenSize(std::string_view value) {
        const bool percent = !value.empty() && value.back() == '%';
        if (percent) value.remove_suffix(1);
        int number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || end != value.data() + value.size() || number <= 0 || number > 1000)
            return false;
        sizes_.push_back({percent ? 0 : number, percent ? static_cast<float>(number) / 100.0f : 1.0f});
        return Push('s');
    }

    // The stack keeps the link's index in the output, so closing it can find the entry whose end
    // is still the placeholder 0.
    bool OpenLink(std::string_view id) {
        openLinks_.push_back(out_.links.size());
        out_.links.push_back({std::string(id), static_cast<int>(out_.chars.size()), 0});
        return Push('l');
    }

    bool Close(std::string_view name) {
        const char kind = name == "b"       ? 'b'
                          : name == "i"     ? 'i'
                          : name == "color" ? 'c'
                          : name == "size"  ? 's'
                          : name == "link"  ? 'l'
                                            : 0;
        if (kind == 0) return false;
        // Searches from the innermost tag outwards and may erase from the middle, so tags can
        // overlap: after "<b><i></b>" italic stays open. The erased tag is the last of its kind,
        // which is why Pop can take the back of the matching value stack.
        for (std::size_t i = kinds_.size(); i-- > 0;) {
            if (kinds_[i] != kind) continue;
            kinds_.erase(kinds_.begin() + static_cast<std::ptrdiff_t>(i));
            Pop(kind);
            return true;
        }
        return false;
    }

    void Pop(char kind) {
        if (kind == 'c') colors_.pop_back();
        if (kind == 's') sizes_.pop_back();
        if (kind == 'l') {
            out_.links[openLinks_.back()].last = static_cast<int>(out_.chars.size());
            openLinks_.pop_back();
        }
    }

    CharStyle Current() const {
        CharStyle style;
        for (char k : kinds_) {
            style.bold |= k == 'b';
            style.italic |= k == 'i';
        }
        if (!colors_.empty()) style.color = colors_.back();
        // Sizes are folded from outermost to innermost. An absolute size discards what came
        // before; a percentage scales an absolute size already in force, so 25 followed by 50%
        // gives 12.5, rounded to 13. Without one, percentages multiply up in sizeScale.
        for (const auto& [absolute, scale] : sizes_) {
            if (absolute > 0) {
                style.size = absolute;
                style.sizeScale = 1;
            } else if (style.size > 0) {
                style.size = static_cast<int>(std::lround(static_cast<float>(style.size) * scale));
            } else {
                style.sizeScale *= scale;
            }
        }
        if (!openLinks_.empty()) style.link = static_cast<int>(openLinks_.back());
        return style;
    }

    StyledText out_;
    // Open tags of all kinds in opening order. The three stacks below hold the values for 'c', 's'
    // and 'l' and must gain and lose entries together with this one.
    std::vector<char> kinds_;
    std::vector<Color32> colors_;
    std::vector<std::pair<int, float>> sizes_;
    std::vector<std::size_t> openLinks_;
};

}  // namespace

StyledText RichTextMarkup::Parse(std::string_view utf8) {
    return Parser().Run(DecodeUtf8(utf8));
}

}  // namespace Engine
