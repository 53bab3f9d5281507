/*
 * Compares, trims and checks header text byte by byte, with ASCII rules that do not depend on the
 * locale.
 */
#include "engine/web/HttpText.h"

#include <algorithm>

namespace Engine {

namespace {

bool IsTokenChar(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return kSymbols.find(c) != std::string_view::npos;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The result points into the caller's text, which must outlive it. For " a b \r\n", first is 1 and
// the last kept index 3, giving the 3 characters "a b".
std::string_view TrimHttpSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsHttpToken(std::string_view text) {
    // all_of accepts an empty range, hence the separate empty check.
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

}  // namespace Engine
