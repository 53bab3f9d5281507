/*
 * Each mesh build starts a coroutine that waits briefly, reads the line starts from the text
 * generator and hands them to Repair. Repair works on code points, moves a single break and
 * returns. Setting the changed text leads to the next build, while lastRepaired_ and repairsLeft_
 * carry the count of consecutive repairs from one coroutine to the next.
 */
#include "shell/localization/TextFit.h"

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Utf8.h"

namespace {

const Regex& Pattern() {
    static const Regex pattern(TextFit::strRegex1);
    return pattern;
}

// From `from` backwards over punctuation; the index of the first other character, or -1.
long LastNonPunctuation(const std::u32string& text, long from) {
    for (long i = from; i >= 0; --i) {
        if (!TextFit::IsLineStartPunctuation(text[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

void BreakBefore(std::u32string& text, long from) {
    const long at = LastNonPunctuation(text, from);
    // At index 0 nothing is inserted, since a break there would only add an empty first line.
    if (at > 0) text.insert(static_cast<std::size_t>(at), 1, U'\n');
}

}  // namespace

void TextFit::Register() {
    auto builder = Engine::ComponentRegistry::Register<TextFit>();
    AddTextFields(builder);
}

bool TextFit::IsLineStartPunctuation(char32_t c) {
    return Pattern().IsMatch(Engine::EncodeUtf8(std::u32string_view(&c, 1)));
}

std::string TextFit::Repair(const std::string& text, const std::vector<int>& lineStarts) {
    std::u32string chars = Engine::DecodeUtf8(text);
    for (std::size_t line = 1; line < lineStarts.size(); ++line) {
        const long s = lineStarts[line];
        // Below 2 there is no character that could move down and still leave one on the line
        // above.
        if (s < 2 || static_cast<std::size_t>(s) >= chars.size()) continue;
        if (!IsLineStartPunctuation(chars[static_cast<std::size_t>(s)])) continue;
        // An explicit break is moved, not doubled: "ab\n)c" with s = 3 becomes "ab)c", then
        // "a\nb)c". A wrapped line only gains a break: "abc)d" with s = 3 becomes "ab\nc)d".
        if (chars[static_cast<std::size_t>(s - 1)] == U'\n') {
            chars.erase(static_cast<std::size_t>(s - 1), 1);
            BreakBefore(chars, s - 2);
        } else {
            BreakBefore(chars, s - 1);
        }
        return Engine::EncodeUtf8(chars);
    }
    return text;
}

void TextFit::LateUpdate() {
    mesh();
}

void TextFit::OnPopulateMesh(Engine::VertexHelper& vh) {
    Text::OnPopulateMesh(vh);
    if (isActiveAndEnabled()) StartCoroutine(RepairLines(text()));
}

Engine::Routine TextFit::RepairLines(std::string text) {
    SetText(text);
    co_await Engine::WaitSeconds{kSettleSeconds};
    try {
        std::vector<int> starts;
        for (const auto& line : cachedTextGenerator().lines()) starts.push_back(line.startCharIdx);
        if (starts.size() <= 1) co_return;
        // A text that is not the last repair's own output starts a new run with a full budget.
        if (text != lastRepaired_) repairsLeft_ = kMaxRepairs;
        std::string repaired = Repair(text, starts);
        if (repaired == text || repairsLeft_ == 0) co_return;
        --repairsLeft_;
        lastRepaired_ = repaired;
        SetText(std::move(repaired));
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("textfit exception:") + e.what() + ", " + text);
    }
}
