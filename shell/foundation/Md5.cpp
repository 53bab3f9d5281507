/*
 * Computes the digest with one OpenSSL call. The text form reinterprets its characters as bytes,
 * without copying them, and goes through the span form.
 */
#include "shell/foundation/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

Md5::Bytes Md5::Of(std::span<const std::uint8_t> data) {
    Bytes out{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != out.size()) {
        throw std::runtime_error("MD5 computation failed");
    }
    return out;
}

Md5::Bytes Md5::Of(std::string_view text) {
    return Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
