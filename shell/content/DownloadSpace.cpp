/*
 * Compares the bytes a download needs with the bytes free on the target file system, asking the
 * probe when one is set and the file system otherwise.
 */
#include "shell/content/DownloadSpace.h"

#include <fmt/format.h>

#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<std::uint64_t> FileSystemFreeSpace(const fs::path& folder) {
    std::error_code ec;
    // The folder may not exist yet, and a space query on a missing path fails, so the loop climbs
    // to the nearest existing parent.
    fs::path existing = folder;
    while (!existing.empty() && !fs::exists(existing, ec)) existing = existing.parent_path();
    const fs::space_info space = fs::space(existing.empty() ? fs::current_path() : existing, ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(space.available);
}

DownloadSpace::Probe& Slot() {
    static DownloadSpace::Probe probe;
    return probe;
}

}  // namespace

void DownloadSpace::SetProbe(Probe probe) {
    Slot() = std::move(probe);
}

std::string DownloadSpace::Shortfall(const fs::path& folder, std::uint64_t needed) {
    const std::optional<std::uint64_t> free = Slot() ? Slot()(folder) : FileSystemFreeSpace(folder);
    if (!free || *free >= needed) return {};
    // The subtraction cannot wrap, because *free >= needed has already returned.
    return fmt::format("Not enough free space in {}: the download needs {} bytes, {} are free, {} missing",
                       folder.string(), needed, *free, needed - *free);
}
