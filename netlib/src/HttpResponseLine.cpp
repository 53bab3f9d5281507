/*
 * Reads single header lines: the status line's number and reason, and the blank line that ends a
 * block, both without the line end.
 */
#include "netlib/src/HttpResponseLine.h"

#include <charconv>
#include <cstddef>

namespace netlib {

int HttpResponseLine::ParseStatus(std::string_view line, std::string_view& reason) {
    if (line.substr(0, 5) != "HTTP/") return 0;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return 0;
    std::string_view rest = TrimLineEnd(line.substr(space + 1));
    int status = 0;
    // from_chars stops at the first character that is no digit: "404 Not Found" gives 404 and
    // leaves " Not Found", while a bare "200" leaves an empty reason.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), status);
    if (error != std::errc()) return 0;
    reason = rest.substr(static_cast<std::size_t>(end - rest.data()));
    while (!reason.empty() && reason.front() == ' ') reason.remove_prefix(1);
    return status;
}

bool HttpResponseLine::IsBlank(std::string_view line) { return TrimLineEnd(line).empty(); }

std::string_view HttpResponseLine::TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    return line;
}

}  // namespace netlib
