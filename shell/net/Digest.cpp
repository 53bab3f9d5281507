/*
 * Wraps OpenSSL's one-call SHA-256 and HMAC functions so that results come back as fixed-size
 * arrays and failures as exceptions.
 */
#include "shell/net/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

#include "shell/foundation/HexText.h"

namespace NetLib {

namespace {

// N is the digest size the caller expects from md, 32 for SHA-256. A digest of another length is
// treated as a failure, so no partly filled array is returned.
template <std::size_t N>
std::array<std::uint8_t, N> Hash(const EVP_MD* md, std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1 || length != N) {
        throw std::runtime_error("digest computation failed");
    }
    return out;
}

}  // namespace

Digest::Sha256Bytes Digest::Sha256(std::span<const std::uint8_t> data) {
    return Hash<32>(EVP_sha256(), data);
}

Digest::Sha256Bytes Digest::HmacSha256(std::span<const std::uint8_t> key, std::string_view data) {
    Sha256Bytes out{};
    unsigned int length = 0;
    const auto message = Bytes(data);
    // HMAC returns null on failure; the length test also makes sure all 32 bytes of out were
    // written.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(),
             out.data(), &length) == nullptr ||
        length != out.size()) {
        throw std::runtime_error("HMAC-SHA256 computation failed");
    }
    return out;
}

std::string Digest::Hex(std::span<const std::uint8_t> bytes) {
    return HexText::Lower(bytes);
}

}  // namespace NetLib
