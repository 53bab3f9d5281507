/*
 * Feeds bytes to one OpenSSL SHA-256 context and writes the result as lower-case hex. The static
 * helpers set up a fresh instance, fill it and finish it, so equal content gives equal text
 * whether it comes from memory, a file or pieces.
 */
#include "engine/bundles/ContentDigest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <stdexcept>

namespace Engine {

ContentDigest::ContentDigest() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

ContentDigest::~ContentDigest() = default;

void ContentDigest::Update(const void* data, std::size_t length) {
    EVP_DigestUpdate(context_.get(), data, length);
}

std::string ContentDigest::FinishHex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3a becomes "3a", and 32 bytes become 64 digits.
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 15]);
    }
    return hex;
}

std::string ContentDigest::OfBytes(std::string_view bytes) {
    ContentDigest sha;
    sha.Update(bytes.data(), bytes.size());
    return sha.FinishHex();
}

std::string ContentDigest::OfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + path.string());
    ContentDigest sha;
    std::array<char, 64 * 1024> buffer{};
    // The last block is usually short and sets the stream's fail state; gcount() still reports its
    // bytes, and without that test they would be missing from the hash.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
        sha.Update(buffer.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw std::runtime_error("Cannot read " + path.string());
    return sha.FinishHex();
}

std::string ContentDigest::ShortOfBytes(std::string_view bytes) {
    return OfBytes(bytes).substr(0, 32);
}

}  // namespace Engine
