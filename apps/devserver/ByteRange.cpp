#include "apps/devserver/ByteRange.h"

#include <charconv>

namespace DevServer {
namespace {

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

RangeRequest RangeRequest::Parse(std::string_view header, std::uint64_t size) {
    header = Trim(header);
    constexpr std::string_view kUnit = "bytes=";
    if (!header.starts_with(kUnit)) return {};
    const std::string_view spec = Trim(header.substr(kUnit.size()));
    const auto dash = spec.find('-');
    if (spec.find(',') != std::string_view::npos || dash == std::string_view::npos) return {};
    const std::string_view firstText = Trim(spec.substr(0, dash));
    const std::string_view lastText = Trim(spec.substr(dash + 1));
    const auto unsatisfiable = RangeRequest{Kind::Unsatisfiable, {}};
    if (firstText.empty()) {  // suffix: the last N bytes
        const auto count = Number(lastText);
        if (!count) return {};
        if (*count == 0 || size == 0) return unsatisfiable;
        const std::uint64_t take = *count < size ? *count : size;
        return {Kind::Partial, {size - take, size - 1}};
    }
    const auto first = Number(firstText);
    const auto last = lastText.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : Number(lastText);
    if (!first || !last || *last < *first) return {};
    if (*first >= size) return unsatisfiable;
    return {Kind::Partial, {*first, *last < size ? *last : size - 1}};
}

}  // namespace DevServer
