#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Whether the data folder can take a download before it starts. The free-space query is a
// replaceable function, so that a test can make the disk look full.
class DownloadSpace {
public:
    // Bytes available to this process in the folder's file system; nullopt when unknown.
    using Probe = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

    // An empty function restores the file system's own answer.
    static void SetProbe(Probe probe);
    // Empty when `needed` bytes fit (or the free space cannot be told); else the reason, saying
    // how much is missing.
    static std::string Shortfall(const std::filesystem::path& folder, std::uint64_t needed);
};
