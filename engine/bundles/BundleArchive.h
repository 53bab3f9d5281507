#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Reads one entry of a bundle file (a zip archive of asset files named by content key).
class BundleArchive {
public:
    // Deflate inflates a byte to at most this many: no honest entry of a bundle of N bytes is
    // larger than N times this.
    static constexpr std::uint64_t kMaxInflation = 1032;

    // At most maxBytes are read: a larger entry is refused before anything is inflated. Throws
    // std::runtime_error naming the bundle and the entry when either is unreadable.
    static std::string ReadEntry(const std::filesystem::path& bundle, std::string_view entry,
                                 std::uint64_t maxBytes);
    // The size limit of any entry of a bundle of `bundleBytes` bytes.
    static std::uint64_t EntryLimit(std::uint64_t bundleBytes);
    // libzip's text for one of its error codes.
    static std::string ErrorText(int code);
};

}  // namespace Engine
