/*
 * Wraps PCRE2: the constructor compiles the pattern and builds a match context holding the limits,
 * and Match and Replace run with both. Compiled code and context are held by shared pointers, so
 * copies of a Regex share them. PCRE2 error codes become RegexError, except "no match", which is
 * an ordinary result.
 */
#include "shell/foundation/Regex.h"

// Has to precede the include: it makes the unsuffixed PCRE2 names mean the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <vector>

#include "shell/foundation/RegexError.h"

namespace {

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    // A negative length means PCRE2 has no text for the code, so the number itself is shown.
    return length < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<const char*>(buffer));
}

PCRE2_SPTR Units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

std::shared_ptr<const pcre2_code> Compile(std::string_view pattern, RegexOptions options) {
    if (pattern.size() > Regex::kMaxPatternLength)
        throw RegexError("regular expression error at offset 0: pattern longer than " +
                         std::to_string(Regex::kMaxPatternLength) + " bytes");
    // UTF mode makes PCRE2 treat pattern and subject as UTF-8 and refuse ill-formed text; UCP
    // makes classes such as \w and \d follow Unicode properties.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (options.ignoreCase) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(Units(pattern), pattern.size(), flags, &error, &offset, nullptr);
    if (code == nullptr)
        throw RegexError("regular expression error at offset " + std::to_string(offset) + ": " + ErrorText(error));
    // The deleter travels with the pointer, so the code is freed when its last holder goes, which
    // may be a RegexMatch that outlives the Regex.
    return {code, &pcre2_code_free};
}

std::shared_ptr<pcre2_match_context> MakeContext(const RegexLimits& limits) {
    std::shared_ptr<pcre2_match_context> context(pcre2_match_context_create(nullptr), &pcre2_match_context_free);
    if (!context) throw RegexError("out of memory for a regular expression");
    pcre2_set_match_limit(context.get(), limits.match);
    pcre2_set_depth_limit(context.get(), limits.depth);
    pcre2_set_heap_limit(context.get(), limits.heapKiB);
    return context;
}

// Turns a failed match or substitution into its error, naming the limit that stopped it.
[[noreturn]] void Fail(const std::string& pattern, int code) {
    const bool limited = code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT ||
                         code == PCRE2_ERROR_HEAPLIMIT;
    throw RegexError(std::string(limited ? "regular expression stopped: " : "regular expression failed: ") +
                     ErrorText(code) + " (pattern " + pattern + ")");
}

using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

MatchData MakeMatchData(const pcre2_code* code) {
    // Sized from the pattern, so there is an offset pair for the whole match and for each group.
    MatchData data(pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    if (!data) throw RegexError("out of memory for a regular expression");
    return data;
}

}  // namespace

Regex::Regex(std::string_view pattern, RegexOptions options, RegexLimits limits)
    : pattern_(pattern), code_(Compile(pattern, options)), context_(MakeContext(limits)) {}

std::optional<RegexMatch> Regex::Match(std::string_view subject, std::size_t start) const {
    // A start equal to the size is still tried, because a pattern can match empty text at the end.
    if (start > subject.size()) return std::nullopt;
    const MatchData data = MakeMatchData(code_.get());
    // The start goes in as an offset instead of cutting the subject, so "^" and lookbehind still
    // see the text before it and the offsets count from the subject's beginning.
    const int rc = pcre2_match(code_.get(), Units(subject), subject.size(), start, 0, data.get(), context_.get());
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) Fail(pattern_, rc);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    std::vector<RegexMatch::Span> groups(pcre2_get_ovector_count(data.get()));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // rc is one more than the highest group that took part. For "(a)|(b)", subject "a" gives
        // rc 2, so group 2 lies beyond it; subject "b" gives rc 3 with group 1 marked PCRE2_UNSET.
        const bool set = i < static_cast<std::size_t>(rc) && ovector[2 * i] != PCRE2_UNSET;
        groups[i] = set ? RegexMatch::Span{ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]}
                        : RegexMatch::Span{RegexMatch::kUnset, 0};
    }
    return RegexMatch(code_, subject, std::move(groups));
}

std::string Regex::Replace(std::string_view subject, std::string_view replacement, bool all) const {
    // With the overflow flag, a buffer that is too small makes PCRE2 work out the full length
    // needed and store it in length, which the second attempt uses.
    const std::uint32_t flags = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | (all ? PCRE2_SUBSTITUTE_GLOBAL : 0u);
    // A first guess that spares many calls the second pass.
    std::string out(subject.size() + replacement.size() + 64, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute(code_.get(), Units(subject), subject.size(), 0, flags, nullptr,
                                        context_.get(), Units(replacement), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        // rc counts the replacements; zero is a success too and leaves the subject unchanged in
        // out.
        if (rc >= 0) {
            // On success length excludes the terminating zero, so this trims the spare room.
            out.resize(length);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) Fail(pattern_, rc);
        out.assign(length, '\0');  // the length the result needs, with room for the terminator
    }
    Fail(pattern_, PCRE2_ERROR_NOMEMORY);
}
