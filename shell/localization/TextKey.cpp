/*
 * Works byte by byte with fixed ASCII ranges and no locale, so the bytes of multi-byte UTF-8
 * characters pass through unchanged. Normalise trims with IsBlank and then uses Lower; Format only
 * forwards to the engine's formatter.
 */
#include "shell/localization/TextKey.h"

#include "engine/text/CompositeFormatter.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string TextKey::Lower(std::string_view key) {
    std::string out(key);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string TextKey::Normalise(std::string_view key) {
    // For a key of blanks alone, first runs up to last, the second loop does not start and the
    // result is empty.
    std::size_t first = 0;
    std::size_t last = key.size();
    while (first < last && IsBlank(key[first])) ++first;
    while (last > first && IsBlank(key[last - 1])) --last;
    return Lower(key.substr(first, last - first));
}

std::string TextKey::Format(std::string_view text, std::span<const Engine::FormatArg> arguments) {
    return Engine::Format(text, arguments);
}
