/*
 * Copies every group's text out of the subject during construction, so later lookups read only
 * those copies. A lookup by name first asks the compiled pattern for a number, which is why the
 * match shares ownership of the pattern.
 */
#include "shell/foundation/RegexMatch.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

#include "shell/foundation/RegexError.h"

RegexMatch::RegexMatch(std::shared_ptr<const pcre2_real_code_8> code, std::string_view subject,
                       std::vector<Span> groups)
    : code_(std::move(code)), groups_(std::move(groups)) {
    texts_.reserve(groups_.size());
    // An unset group still adds an empty text, which keeps texts_ and groups_ aligned by index.
    for (const auto& [offset, length] : groups_)
        texts_.emplace_back(offset == kUnset ? std::string_view{} : subject.substr(offset, length));
}

std::optional<std::string> RegexMatch::Group(std::size_t number) const {
    if (number >= groups_.size()) throw std::out_of_range("no group " + std::to_string(number) + " in the match");
    if (groups_[number].first == kUnset) return std::nullopt;
    return texts_[number];
}

std::optional<std::string> RegexMatch::Group(std::string_view name) const {
    const std::string key(name);
    const int number = pcre2_substring_number_from_name(code_.get(), reinterpret_cast<PCRE2_SPTR>(key.c_str()));
    if (number == PCRE2_ERROR_NOSUBSTRING) throw RegexError("no group named \"" + key + "\" in the pattern");
    // The remaining negative results, a name shared by several groups among them, go on to the
    // table scan.
    if (number >= 0) return Group(static_cast<std::size_t>(number));
    // A name used by several groups: the first of them that took part.
    PCRE2_SPTR first = nullptr;
    PCRE2_SPTR last = nullptr;
    const int size = pcre2_substring_nametable_scan(code_.get(), reinterpret_cast<PCRE2_SPTR>(key.c_str()), &first, &last);
    if (size < 0) throw RegexError("no group named \"" + key + "\" in the pattern");
    for (PCRE2_SPTR entry = first; entry <= last; entry += size) {
        // The group number fills an entry's first two bytes, high byte first: 1 and 4 give 260.
        const std::size_t group = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        if (group < groups_.size() && groups_[group].first != kUnset) return texts_[group];
    }
    return std::nullopt;
}
