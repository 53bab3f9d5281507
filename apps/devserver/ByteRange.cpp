/*
 * Interprets an HTTP Range header for a body of known size. RangeRequest::Parse gives a default
 * result for a header it ignores, Unsatisfiable for a range that selects nothing of the body, and
 * Partial with inclusive first and last offsets otherwise. Only a single range in bytes is taken.
 */
#include "apps/devserver/ByteRange.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace DevServer {
namespace {

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Signs, trailing characters and values beyond 64 bits all count as no number.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsBytesUnit(std::string_view unit) {
    constexpr std::string_view kBytes = "bytes";
    return std::equal(unit.begin(), unit.end(), kBytes.begin(), kBytes.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The non-empty elements of a "#" list; empty ones (", ,") are allowed and skipped.
std::vector<std::string_view> ListElements(std::string_view list) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0; start <= list.size();) {
        const auto comma = std::min(list.find(',', start), list.size());
        if (const auto element = Trim(list.substr(start, comma - start)); !element.empty())
            out.push_back(element);
        start = comma + 1;
    }
    return out;
}

}  // namespace

RangeRequest RangeRequest::Parse(std::string_view header, std::uint64_t size) {
    header = Trim(header);
    const auto equals = header.find('=');
    if (equals == std::string_view::npos || !IsBytesUnit(Trim(header.substr(0, equals)))) return {};
    const auto elements = ListElements(header.substr(equals + 1));
    if (elements.size() != 1) return {};  // none is invalid; several we may ignore
    const std::string_view range = elements.front();
    const auto dash = range.find('-');
    if (dash == std::string_view::npos) return {};
    const std::string_view firstText = Trim(range.substr(0, dash));
    const std::string_view lastText = Trim(range.substr(dash + 1));
    const auto unsatisfiable = RangeRequest{Kind::Unsatisfiable, {}};
    if (firstText.empty()) {  // suffix: the last N bytes
        const auto count = Number(lastText);
        if (!count) return {};
        if (*count == 0 || size == 0) return unsatisfiable;
        const std::uint64_t take = *count < size ? *count : size;
        // For size 1000, "-200" gives 800 to 999, and "-5000" is cut to the whole body, 0 to 999.
        return {Kind::Partial, {size - take, size - 1}};
    }
    const auto first = Number(firstText);
    // An open end such as "500-" becomes the largest value, which the clamp in the last line
    // brings down to size - 1.
    const auto last = lastText.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : Number(lastText);
    // Tested before the size: "500-400" is ignored even when the body has only 100 bytes.
    if (!first || !last || *last < *first) return {};
    // Size 0 always ends here, so size - 1 below cannot wrap.
    if (*first >= size) return unsatisfiable;
    return {Kind::Partial, {*first, *last < size ? *last : size - 1}};
}

}  // namespace DevServer
