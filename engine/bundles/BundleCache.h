#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/bundles/ContentCatalog.h"

namespace Engine {

// Downloaded bundles on disk: "<root>/<hexName>/<hash>/__data". A bundle gets there only by a
// rename of a fully received and verified file, so what is there is whole and right. Downloads
// in progress live beside it under other names and are resumed from there.
class BundleCache {
public:
    explicit BundleCache(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // True once the root exists or could be made.
    bool ready() const;
    std::filesystem::path DataPath(const BundleInfo& bundle) const;
    // The bytes received so far by interrupted downloads, and the current attempt's file.
    std::filesystem::path PartialPath(const BundleInfo& bundle) const;
    std::filesystem::path ReceivingPath(const BundleInfo& bundle) const;

    bool Contains(const BundleInfo& bundle) const;
    // Checks the partial file against the catalog and renames it into place; a file that does not
    // match is deleted. Throws std::runtime_error saying why it was refused.
    void Commit(const BundleInfo& bundle) const;
    // Every byte below the root, downloads in progress included.
    std::uint64_t occupiedBytes() const;
    // Removes every bundle folder; errors are ignored (the cache may be in use or half gone).
    void Clear() const;

private:
    std::filesystem::path root_;
};

}  // namespace Engine
