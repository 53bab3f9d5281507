#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/net/HeaderMap.h"

namespace NetLib {

// The "Signature" header of API server requests: HMAC-SHA256 over a canonical form of the request, with
// a key chain derived from the shared secret, the user id and the body length. The server recomputes
// every byte, so the canonical texts here are fixed. Throws std::invalid_argument for a URL that does
// not parse and for a time outside the years 0001-9999.
class HttpSignature {
public:
    struct Input {
        std::string_view headerName;  // its lower-cased form is never signed
        std::string_view method;
        std::string_view url;
        const HeaderMap* headers = nullptr;
        const HeaderMap* retryHeaders = nullptr;  // walked first; null when not retrying
        std::span<const std::uint8_t> body;
        std::int64_t serverTime = 0;  // seconds since 1970-01-01 00:00:00 UTC
        std::string_view addition;
        std::uint64_t userId = 0;
        std::string_view secret;
    };

    // The intermediate texts, kept so that they can be checked on their own.
    struct Parts {
        std::string time;
        std::string signedNames;
        std::string canonicalRequest;
        std::string stringToSign;
        std::string signature;
        std::string headerValue;
    };

    static constexpr std::string_view kAlgorithm = "HMAC-SHA256";
    static constexpr std::string_view kPayloadTag = "SIGNED-PAYLOAD";
    static constexpr std::string_view kScope = "HTTP Signature";
    static constexpr std::string_view kEmptyBodyDigest =
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

    static Parts Compute(const Input& input);
    // "yyyyMMddTHHmmssZ" of a Unix time, no time-zone conversion.
    static std::string FormatTime(std::int64_t seconds);
    // Percent-encoded absolute path without trailing "/", and the query without "?".
    static void CanonicalPathAndQuery(std::string_view url, std::string& path, std::string& query);
};

}  // namespace NetLib
