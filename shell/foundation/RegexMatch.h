#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pcre2_real_code_8;

// One match: the whole match and its groups, by number or by name. Holds its own copy of the texts, so it
// outlives the subject and the Regex.
class RegexMatch {
public:
    using Span = std::pair<std::size_t, std::size_t>;  // byte offset and length in the subject
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

    RegexMatch(std::shared_ptr<const pcre2_real_code_8> code, std::string_view subject, std::vector<Span> groups);

    std::size_t position() const { return groups_[0].first; }
    std::size_t length() const { return groups_[0].second; }
    std::string value() const { return *Group(0); }
    // Groups of the pattern plus one (group 0 is the whole match).
    std::size_t groupCount() const { return groups_.size(); }

    // Empty for a group that took no part in the match; throws std::out_of_range past the last group.
    std::optional<std::string> Group(std::size_t number) const;
    // By name; throws RegexError for a name the pattern does not define.
    std::optional<std::string> Group(std::string_view name) const;

private:
    std::shared_ptr<const pcre2_real_code_8> code_;
    std::vector<std::string> texts_;
    std::vector<Span> groups_;
};
