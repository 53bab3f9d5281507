#pragma once

#include <string>
#include <string_view>

namespace netlib {

// The pieces of an absolute URL that routing needs: "scheme://[user@]host[:port][/rest]".
struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // without the brackets of an IPv6 literal
    int port = 0;        // the scheme's default when the URL has none; 0 when unknown
    bool hostIsIp = false;

    static bool Parse(std::string_view url, UrlParts& parts);
};

// Scheme, host, port and path only: no user info, query or fragment.
std::string RedactUrl(std::string_view url);

bool IsIpLiteral(const std::string& host);

// An address as curl's host lists want it: IPv6 in brackets.
std::string BracketIp(const std::string& ip);

}  // namespace netlib
