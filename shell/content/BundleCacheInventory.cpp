/*
 * Lists, measures and deletes what lies in the bundle and catalog folders, walking the disk afresh
 * on each call. Bundle records come from matching file paths against a pattern, and the summary
 * puts them after a separately walked byte total. Catalog versions are taken from file names and
 * ranked by ContentVersion.
 */
#include "shell/content/BundleCacheInventory.h"

#include <stdexcept>

#include "shell/content/ContentVersion.h"
#include "shell/foundation/Regex.h"

namespace fs = std::filesystem;

namespace {

// Both folder names must be hexadecimal; a data file under other names yields no record, though
// OccupiedBytes still counts it.
const Regex& BundleDataPattern() {
    static const Regex pattern(R"([/\\]([0-9a-fA-F]+)[\\/]([0-9a-fA-F]+)[\\/]__data)");
    return pattern;
}

const Regex& CatalogHashPattern() {
    static const Regex pattern(R"(catalog_(?<version>(?<major>\d+)\.(?<minor>\d+)\.(?<build>\d+))\.hash)");
    return pattern;
}

}  // namespace

void BundleCacheInventory::GetCachedAssetBundles(std::vector<CachedAssetBundleInfo>& result) const {
    if (!fs::is_directory(bundleRoot_)) return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(bundleRoot_)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        const auto match = BundleDataPattern().Match(path);
        if (!match) continue;
        // The unsigned step keeps the low 32 bits, so a 3 GiB file, 3221225472 bytes, is recorded
        // as -1073741824.
        result.push_back({match->Group(1).value_or(""), match->Group(2).value_or(""),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.file_size()))});
    }
}

std::uint64_t BundleCacheInventory::OccupiedBytes() const {
    std::uint64_t total = 0;
    if (!fs::is_directory(bundleRoot_)) return 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(bundleRoot_))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}

std::string BundleCacheInventory::Summary() const {
    std::string text = std::to_string(OccupiedBytes()) + ",";
    std::vector<CachedAssetBundleInfo> bundles;
    GetCachedAssetBundles(bundles);
    for (const CachedAssetBundleInfo& bundle : bundles)
        text += bundle.bundleName + "_" + bundle.hash + ":" + std::to_string(bundle.size) + ",";
    return text;
}

std::string BundleCacheInventory::LatestVersion() const {
    if (!fs::is_directory(catalogFolder_)) return {};
    std::string latest;
    for (const fs::directory_entry& entry : fs::directory_iterator(catalogFolder_)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".hash") continue;
        const auto match = CatalogHashPattern().Match(entry.path().filename().string());
        if (!match) continue;
        const std::string version = match->Group("version").value_or("");
        // Directory order is unspecified, so each candidate meets the best so far; 1.10.0 replaces
        // 1.9.0, which plain string order would not do.
        if (latest.empty() || ContentVersion::CompareVersion(version, latest) > 0) latest = version;
    }
    return latest;
}

void BundleCacheInventory::DeleteCatalogCache(const std::string& version) const {
    if (!fs::is_directory(catalogFolder_))
        throw std::runtime_error("The catalog cache folder " + catalogFolder_.string() + " does not exist");
    // Paths are gathered first so that no file is removed while the iterator is still walking the
    // folder.
    std::vector<fs::path> doomed;
    // stem() drops only the last extension, so catalog_1.2.3.hash and catalog_1.2.3.json both
    // match version 1.2.3.
    for (const fs::directory_entry& entry : fs::directory_iterator(catalogFolder_))
        if (entry.is_regular_file() && (version.empty() || entry.path().stem() == "catalog_" + version))
            doomed.push_back(entry.path());
    for (const fs::path& file : doomed) fs::remove(file);
}

void BundleCacheInventory::Clear() const noexcept {
    try {
        if (fs::is_directory(bundleRoot_))
            for (const fs::directory_entry& entry : fs::directory_iterator(bundleRoot_))
                if (entry.is_directory()) fs::remove_all(entry.path());
        // The folder itself goes too, so a later DeleteCatalogCache throws until it exists again.
        if (fs::is_directory(catalogFolder_)) fs::remove_all(catalogFolder_);
    } catch (...) {
        // the cache may be half gone or in use; what could be removed is
    }
}
