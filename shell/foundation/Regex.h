#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/foundation/RegexMatch.h"

struct pcre2_real_match_context_8;

struct RegexOptions {
    bool ignoreCase = false;
    bool multiline = false;  // "^" and "$" also at line breaks
};

// Bounds of one match attempt (PCRE2's match, depth and heap limits).
struct RegexLimits {
    std::uint32_t match = 1'000'000;  // calls of the internal match function
    std::uint32_t depth = 10'000;     // backtracking depth
    std::uint32_t heapKiB = 8 * 1024;
};

// A compiled regular expression (PCRE2, Perl syntax, UTF-8 patterns and subjects, named groups
// "(?<name>...)"). Matching is bounded: a pattern that backtracks without end stops at the match, depth
// or heap limit with a RegexError instead of holding the main thread. Immutable after construction; one
// object may be used from one thread at a time.
class Regex {
public:
    static constexpr std::size_t kMaxPatternLength = 64 * 1024;

    // Throws RegexError "regular expression error at offset N: <reason>" for a pattern that does not
    // compile or is longer than kMaxPatternLength.
    explicit Regex(std::string_view pattern, RegexOptions options = {}, RegexLimits limits = {});

    // The first match at or after byte `start`; empty when there is none.
    std::optional<RegexMatch> Match(std::string_view subject, std::size_t start = 0) const;
    bool IsMatch(std::string_view subject) const { return Match(subject).has_value(); }
    // Every match (or only the first) replaced: "$1" or "${1}" is a group by number, "${name}" by name,
    // "$$" a dollar sign.
    std::string Replace(std::string_view subject, std::string_view replacement, bool all = true) const;

    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
    std::shared_ptr<const pcre2_real_code_8> code_;
    std::shared_ptr<pcre2_real_match_context_8> context_;
};
