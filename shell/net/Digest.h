#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace NetLib {

// The hashes of request signing, on OpenSSL's EVP interface. Failures inside OpenSSL throw
// std::runtime_error.
class Digest {
public:
    using Sha256Bytes = std::array<std::uint8_t, 32>;

    static Sha256Bytes Sha256(std::span<const std::uint8_t> data);
    static Sha256Bytes HmacSha256(std::span<const std::uint8_t> key, std::string_view data);
    // Lower-case, two digits per byte.
    static std::string Hex(std::span<const std::uint8_t> bytes);

    static std::span<const std::uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace NetLib
