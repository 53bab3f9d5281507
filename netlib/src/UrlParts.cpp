/*
 * Splits an absolute URL into scheme, host and port by looking for delimiters, and reduces a URL
 * to the parts RedactUrl keeps. Parse isolates the authority first, then drops the user info, then
 * separates host and port, so each search sees only its own piece. It writes parts as it finds
 * them, so a false return can leave them partly filled.
 */
#include "netlib/src/UrlParts.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace netlib {
namespace {

int DefaultPort(const std::string& scheme) {
    if (scheme == "http") return 80;
    if (scheme == "https") return 443;
    return 0;
}

}  // namespace

bool IsIpLiteral(const std::string& host) {
    // Sixteen bytes fit both families: inet_pton writes 4 for IPv4 and 16 for IPv6.
    unsigned char address[16];
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

std::string BracketIp(const std::string& ip) {
    return ip.find(':') == std::string::npos ? ip : "[" + ip + "]";
}

bool UrlParts::Parse(std::string_view url, UrlParts& parts) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return false;
    parts.scheme.assign(url.substr(0, schemeEnd));
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Must come before the port search: "u:p@host:80" becomes "host:80", so the colon in the user
    // info is not taken for the port's.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view host = authority;
    std::string_view port;
    // Brackets come first because an IPv6 address has colons of its own: "[::1]:8080" gives "::1"
    // and "8080".
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
    } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return false;
    parts.host.assign(host);
    parts.port = DefaultPort(parts.scheme);
    if (!port.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be a number from 1 to 65535, so "80x" fails; "host:" has an empty
        // port and keeps the default.
        if (error != std::errc() || end != port.data() + port.size() || value <= 0 || value > 65535)
            return false;
        parts.port = value;
    }
    parts.hostIsIp = IsIpLiteral(parts.host);
    return true;
}

std::string RedactUrl(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(url);
    const size_t authorityStart = schemeEnd + 3;
    const size_t pathStart = std::min(url.find('/', authorityStart), url.size());
    const size_t at = url.substr(0, pathStart).rfind('@');
    if (at == std::string_view::npos || at < authorityStart) return std::string(url);
    return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
}

}  // namespace netlib
