#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// MD5 on OpenSSL's EVP interface. Not for security: the shell uses it for names of cached files and the
// tags its peers expect. A failure inside OpenSSL throws std::runtime_error.
class Md5 {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    static Bytes Of(std::span<const std::uint8_t> data);
    static Bytes Of(std::string_view text);
};
