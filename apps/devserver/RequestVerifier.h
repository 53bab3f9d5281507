#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DevServer {

// A signed POST as the API server received it: the path percent-encoded as sent, the headers in
// any order (names in any case), the body bytes and the user id the request claims.
struct SignedHttpRequest {
    std::string method;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string userId;
};

// Checks the game client's request signatures the way an API server does, with its own OpenSSL
// calls: the "Signature" header of HTTP requests (HMAC-SHA256 over the canonical request, keyed
// by a chain from the shared secret, the user id and the body length) and the 16-byte MD5 tag at
// the end of datagrams. Thread-safe: it holds only the secret.
class RequestVerifier {
public:
    explicit RequestVerifier(std::string secret) : secret_(std::move(secret)) {}

    // Empty when the header matches the request, else why it does not (never a secret or a digest).
    std::string CheckHttp(const SignedHttpRequest& request) const;
    // The header value a client signs for this request with the signed header names in this order
    // and time text T ("yyyyMMddTHHmmssZ"): what CheckHttp compares with.
    std::string HttpSignature(const SignedHttpRequest& request, const std::vector<std::string>& names,
                              const std::string& time, const std::string& addition) const;
    // The tag of a datagram (the bytes before the tag) for a user id and body length.
    std::string DatagramTag(std::string_view datagram, std::uint64_t userId, std::int32_t bodyLength) const;

    static std::string Hex(std::string_view bytes);
    static std::string Sha256(std::string_view data);
    static std::string HmacSha256(std::string_view key, std::string_view data);
    static std::string Md5(std::string_view data);
    // Equal without an early exit, so the time taken tells nothing about where they differ.
    static bool SameBytes(std::string_view a, std::string_view b);

private:
    std::string secret_;
};

}  // namespace DevServer
