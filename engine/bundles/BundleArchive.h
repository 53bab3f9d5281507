#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Reads one entry of a bundle file (a zip archive of asset files named by content key).
class BundleArchive {
public:
    // Throws std::runtime_error naming the bundle and the entry when either is unreadable.
    static std::string ReadEntry(const std::filesystem::path& bundle, std::string_view entry);
};

}  // namespace Engine
