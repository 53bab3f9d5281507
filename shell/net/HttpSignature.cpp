/*
 * Builds the request signature in a fixed chain of steps. `Compute` reduces the URL to path and
 * query, writes the header lines, hashes them with the method and body digest, and signs a short
 * text holding that hash with a key made by three chained HMACs. One exclusion set is shared by
 * both header passes, so the first pass decides which value of a repeated name is signed. Each
 * byte of these texts enters the result: a changed separator, order or letter case gives another
 * signature.
 */
#include "shell/net/HttpSignature.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

#include "shell/net/Digest.h"

namespace NetLib {

namespace {

// Written in lower case because they are matched against names that went through `Lower`; an entry
// with a capital would never match.
constexpr std::array<std::string_view, 3> kUnsignedHeaders = {"content-length", "transfer-encoding",
                                                              "accept-encoding"};

// `std::tolower` is undefined for negative values, so each char goes through `unsigned char`
// first.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// '%' counts as a path character, so an escape already in the URL passes unchanged: "%20" stays
// "%20" and does not become "%2520".
bool IsPathChar(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("-._~!$&'()*+,;=:@/%").find(static_cast<char>(c)) != std::string_view::npos;
}

// Brackets and ':' let IPv6 literals and ports through. This tests single characters, not the
// structure of the host.
bool IsHostChar(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("-._~:[]%").find(static_cast<char>(c)) != std::string_view::npos;
}

[[noreturn]] void BadUrl(std::string_view url, std::string_view problem) {
    throw std::invalid_argument("cannot sign a request to \"" + std::string(url) +
                                "\": " + std::string(problem));
}

// Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes "%C3%A9". The unsigned copy
// keeps `c >> 4` within 0 to 15 for bytes above 0x7f.
std::string PercentEncodePath(std::string_view path) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPathChar(c)) {
            out += ch;
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 0x0f];
        }
    }
    return out;
}

// Lines "name:value" LF for each header that is not excluded yet; a name is signed once.
void AppendSignedHeaders(const HeaderMap& headers, std::unordered_set<std::string>& exclude,
                         std::string& canonical, std::string& names) {
    for (const auto& [key, value] : headers) {
        std::string name = Lower(key);
        // The insert is both test and record, so a name written here is also skipped by a later
        // call with the same set.
        if (!exclude.insert(name).second) continue;
        canonical += name;
        canonical += ':';
        // A header without a value still gets its line, "name:", and its place in `names`.
        if (value) canonical += *value;
        canonical += '\n';
        if (!names.empty()) names += ',';
        names += name;
    }
}

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 0000-03-01, so that the leap day ends the counted year. For 1970-01-01: era
    // 4, doe 135080, yoe 369, doy 306, mp 10, hence day 1, month 1, year 369 + 1600 + 1.
    days += 719468;
    // Division truncates toward zero; the offset makes it round down for days before the shifted
    // origin.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

void HttpSignature::CanonicalPathAndQuery(std::string_view url, std::string& path, std::string& query) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) BadUrl(url, "no scheme");
    for (char c : url.substr(0, schemeEnd)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') {
            BadUrl(url, "bad scheme");
        }
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    // The fragment goes first, since it may itself contain '/' or '?' that would mislead the
    // searches below.
    const std::size_t fragment = rest.find('#');
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    const std::size_t userInfo = authority.rfind('@');
    if (userInfo != std::string_view::npos) authority = authority.substr(userInfo + 1);
    if (authority.empty() || authority.front() == ':') BadUrl(url, "no host");
    for (char c : authority) {
        if (!IsHostChar(static_cast<unsigned char>(c))) BadUrl(url, "bad host");
    }
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    const std::size_t queryStart = rest.find('?');
    std::string_view rawPath = rest.substr(0, queryStart);
    query = queryStart == std::string_view::npos ? std::string() : std::string(rest.substr(queryStart + 1));
    // Covers path and query alike. A line feed in the query would otherwise add a line to the
    // canonical request.
    for (char c : rest) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) BadUrl(url, "blank or control character");
    }
    while (!rawPath.empty() && rawPath.back() == '/') rawPath.remove_suffix(1);
    path = PercentEncodePath(rawPath);
}

std::string HttpSignature::FormatTime(std::int64_t seconds) {
    constexpr std::int64_t kDay = 86400;
    std::int64_t days = seconds / kDay;
    std::int64_t secs = seconds % kDay;
    // Rounds toward the earlier day for times before 1970: -1 becomes day -1, second 86399, or
    // 19691231T235959Z.
    if (secs < 0) {
        secs += kDay;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    // Keeps the year at four digits, so the text is 16 characters and fits the buffer.
    if (year < 1 || year > 9999)
        throw std::invalid_argument("server time " + std::to_string(seconds) + " is out of range");
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(year), month, day,
                  static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60));
    return text;
}

HttpSignature::Parts HttpSignature::Compute(const Input& input) {
    Parts parts;
    std::string path;
    std::string query;
    CanonicalPathAndQuery(input.url, path, query);

    // Retry headers go first and win: with X-A 1 there and x-a 2 in `headers`, only "x-a:1" is
    // signed.
    std::unordered_set<std::string> exclude{Lower(input.headerName)};
    for (std::string_view name : kUnsignedHeaders) exclude.emplace(name);
    std::string headerLines;
    if (input.retryHeaders) AppendSignedHeaders(*input.retryHeaders, exclude, headerLines, parts.signedNames);
    if (input.headers) AppendSignedHeaders(*input.headers, exclude, headerLines, parts.signedNames);

    const std::string bodyDigest =
        input.body.empty() ? std::string(kEmptyBodyDigest) : Digest::Hex(Digest::Sha256(input.body));
    parts.canonicalRequest =
        std::string(input.method) + '\n' + path + '\n' + query + '\n' + headerLines + bodyDigest;

    parts.time = FormatTime(input.serverTime);
    // The addition has its line here even when empty, whereas the header value below drops it
    // together with its ';'.
    parts.stringToSign = std::string(kAlgorithm) + '\n' + parts.time + '\n' + parts.signedNames + '\n' +
                         std::string(kPayloadTag) + '\n' + std::string(input.addition) + '\n' +
                         Digest::Hex(Digest::Sha256(Digest::Bytes(parts.canonicalRequest)));

    // Each result is the key of the next step, so the order of user id, body size and scope
    // matters. The numbers enter as decimal text; an empty body gives "0".
    const auto k1 = Digest::HmacSha256(Digest::Bytes(input.secret), std::to_string(input.userId));
    const auto k2 = Digest::HmacSha256(k1, std::to_string(input.body.size()));
    const auto k3 = Digest::HmacSha256(k2, kScope);
    parts.signature = Digest::Hex(Digest::HmacSha256(k3, parts.stringToSign));

    parts.headerValue = std::string(kAlgorithm) + ';' + parts.time + ';' + parts.signedNames + ';' +
                        std::string(kPayloadTag) + ';' + parts.signature;
    if (!input.addition.empty()) parts.headerValue += ';' + std::string(input.addition);
    return parts;
}

}  // namespace NetLib
