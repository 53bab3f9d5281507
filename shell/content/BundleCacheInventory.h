#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/content/CachedAssetBundleInfo.h"

// What the content system keeps on the device, read from the file system each time: the bundle
// cache ("<root>/<bundle>/<hash>/__data") and the catalog cache folder ("catalog_<version>.hash"
// and ".json"). File-system errors reach the caller, except in Clear.
class BundleCacheInventory {
public:
    BundleCacheInventory(std::filesystem::path bundleRoot, std::filesystem::path catalogFolder)
        : bundleRoot_(std::move(bundleRoot)), catalogFolder_(std::move(catalogFolder)) {}

    // Appends one record per bundle data file below the root, at any depth.
    void GetCachedAssetBundles(std::vector<CachedAssetBundleInfo>& result) const;
    // Every byte below the root, 64 bits.
    std::uint64_t OccupiedBytes() const;
    // "<occupied bytes>," then "<bundle>_<hash>:<size>," per record.
    std::string Summary() const;
    // The newest "catalog_<major>.<minor>.<build>.hash" directly in the catalog folder, or empty.
    std::string LatestVersion() const;
    // Deletes the catalog files of `version` (every file when empty); a missing folder throws.
    void DeleteCatalogCache(const std::string& version) const;
    // Every bundle folder and the catalog folder; every error is swallowed.
    void Clear() const noexcept;

private:
    std::filesystem::path bundleRoot_;
    std::filesystem::path catalogFolder_;
};
