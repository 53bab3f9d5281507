/*
 * Rebuilds the signature a client should have sent and compares it with the one received. For
 * HTTP, CheckHttp splits the Signature header into fields, validates the signed header names and
 * passes them with the time and addition to HttpSignature, which returns a complete header value
 * for a byte comparison. For datagrams, DatagramTag only computes the tag, and comparing is left
 * to the caller. The hash helpers return raw bytes, which Hex turns into text where the signed
 * format needs it.
 */
#include "apps/devserver/RequestVerifier.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace DevServer {
namespace {

constexpr std::string_view kAlgorithm = "HMAC-SHA256";
constexpr std::string_view kPayload = "SIGNED-PAYLOAD";
constexpr std::string_view kEmptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // from 0x80 up would be as plain char on many platforms.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Keeps empty parts, so "a,,b" gives "a", "" and "b", and an empty text gives one empty part
// rather than none.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.emplace_back(text.substr(start, at - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// Puts no separator before the first non-empty part, so leading empty parts would vanish.
// CheckHttp refuses empty names first, which makes this the exact reverse of Split for the names
// it passes on.
std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// Returns the digest as raw bytes, 32 for SHA-256 and 16 for MD5. They may include zero bytes,
// hence the explicit size.
std::string Digest(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out, &size, md, nullptr) != 1)
        throw std::runtime_error("the digest could not be computed");
    return {reinterpret_cast<const char*>(out), size};
}

// What the signature's header value names: the signed headers must be present and unique.
const std::string* HeaderValue(const SignedHttpRequest& request, const std::string& lowerName) {
    const std::string* found = nullptr;
    for (const auto& [name, value] : request.headers) {
        if (Lower(name) != lowerName) continue;
        // A repeated header has no single value to sign, so it counts as absent.
        if (found) return nullptr;
        found = &value;
    }
    return found;
}

// Drops all trailing slashes: "/api/login//" becomes "/api/login", and "/" becomes an empty line
// in the canonical text.
std::string CanonicalPath(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// Names must already be lower case, because they enter the signed text as written. The signature
// header is excluded since it can't cover its own value.
bool IsSignedName(const std::string& name) {
    static const std::set<std::string> excluded = {"content-length", "transfer-encoding", "accept-encoding",
                                                   "signature"};
    return !name.empty() && name == Lower(name) && !excluded.contains(name);
}

}  // namespace

// Writes the high half of each byte first, in lower case: 0xAF becomes "af". The signature
// compares as text, so the case matters.
std::string RequestVerifier::Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string RequestVerifier::Sha256(std::string_view data) {
    return Digest(EVP_sha256(), data);
}

std::string RequestVerifier::Md5(std::string_view data) {
    return Digest(EVP_md5(), data);
}

// The result is 32 raw bytes, not hex, and serves directly as the key of the next link in
// HttpSignature.
std::string RequestVerifier::HmacSha256(std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &size))
        throw std::runtime_error("the HMAC could not be computed");
    return {reinterpret_cast<const char*>(out), size};
}

bool RequestVerifier::SameBytes(std::string_view a, std::string_view b) {
    // The size test has to come first, as CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Hashes the canonical request, puts that hash into the text to sign and signs it with a derived
// key. The order of names counts, both in the canonical lines and in the joined list, so the
// caller must pass them as the client listed them.
std::string RequestVerifier::HttpSignature(const SignedHttpRequest& request, const std::vector<std::string>& names,
                                           const std::string& time, const std::string& addition) const {
    std::string canonical = request.method + "\n" + CanonicalPath(request.path) + "\n" + request.query + "\n";
    for (const std::string& name : names) {
        const std::string* value = HeaderValue(request, name);
        // A missing or repeated header contributes an empty value here; CheckHttp has refused such
        // a request before it gets this far.
        canonical += name + ":" + (value ? *value : std::string()) + "\n";
    }
    canonical += request.body.empty() ? std::string(kEmptyDigest) : Hex(Sha256(request.body));
    const std::string joined = Join(names, ',');
    const std::string toSign = std::string(kAlgorithm) + "\n" + time + "\n" + joined + "\n" + std::string(kPayload) +
                               "\n" + addition + "\n" + Hex(Sha256(canonical));
    // Each HMAC result is the key for the next, so the final key depends on the secret, then the
    // user id, then the body size in decimal ("12" for 12 bytes), then the fixed label. Changing
    // the order gives a different key.
    const std::string k1 = HmacSha256(secret_, request.userId);
    const std::string k2 = HmacSha256(k1, std::to_string(request.body.size()));
    const std::string k3 = HmacSha256(k2, "HTTP Signature");
    std::string value = std::string(kAlgorithm) + ";" + time + ";" + joined + ";" + std::string(kPayload) + ";" +
                        Hex(HmacSha256(k3, toSign));
    // Without an addition the value has five fields and no trailing ";".
    if (!addition.empty()) value += ";" + addition;
    return value;
}

std::string RequestVerifier::CheckHttp(const SignedHttpRequest& request) const {
    // The id goes into the key chain as text, so only a non-empty run of decimal digits is
    // accepted.
    if (request.userId.empty() || request.userId.find_first_not_of("0123456789") != std::string::npos)
        return "no user id";
    const std::string* header = HeaderValue(request, "signature");
    if (!header) return "no Signature header";
    // The addition is the sixth field and may itself hold ";".
    std::vector<std::string> fields = Split(*header, ';');
    // The fields are algorithm, time, signed names, payload marker and signature, optionally
    // followed by the addition.
    if (fields.size() < 5 || fields[0] != kAlgorithm || fields[3] != kPayload) return "not a signature";
    std::string addition;
    // Puts back the separators Split removed: an addition "x;y" arrives as fields 5 and 6 and
    // becomes "x;y" again.
    for (std::size_t i = 5; i < fields.size(); ++i) addition += (i > 5 ? ";" : "") + fields[i];
    // Split would turn an empty list into one empty name, which the loop below refuses; signing no
    // headers is allowed.
    std::vector<std::string> names = fields[2].empty() ? std::vector<std::string>{} : Split(fields[2], ',');
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (!IsSignedName(name) || !seen.insert(name).second) return "a bad signed header name";
        if (!HeaderValue(request, name)) return "a signed header is missing";
    }
    const std::string expected = HttpSignature(request, names, fields[1], addition);
    // Comparing the whole value covers the signature in field 4 and also any difference in how the
    // other fields were written.
    return SameBytes(expected, *header) ? std::string() : "the signature does not match";
}

// Appends the secret, both numbers in decimal and the label to the datagram bytes, then takes the
// MD5 of it all. The tag is 16 raw bytes, not hex, and the datagram passed in must not include the
// received tag.
std::string RequestVerifier::DatagramTag(std::string_view datagram, std::uint64_t userId,
                                         std::int32_t bodyLength) const {
    std::string tagged(datagram);
    tagged += secret_ + std::to_string(userId) + std::to_string(bodyLength) + "UDP Signature";
    return Md5(tagged);
}

}  // namespace DevServer
