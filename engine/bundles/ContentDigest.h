#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Engine {

// SHA-256 in lower-case hex: the digest that catalogs record for bundles and catalogs. An
// instance hashes a stream piece by piece (a download as it arrives).
class ContentDigest {
public:
    ContentDigest();
    ~ContentDigest();
    ContentDigest(const ContentDigest&) = delete;
    ContentDigest& operator=(const ContentDigest&) = delete;

    void Update(const void* data, std::size_t length);
    // The digest of everything so far; the instance is done with afterwards.
    std::string FinishHex();

    static std::string OfBytes(std::string_view bytes);
    // Throws std::runtime_error when the file cannot be read.
    static std::string OfFile(const std::filesystem::path& path);
    // The first 16 bytes of the digest (32 hex digits): bundle folder names and hashes.
    static std::string ShortOfBytes(std::string_view bytes);

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

}  // namespace Engine
