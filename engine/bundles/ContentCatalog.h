#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A bundle as the catalog describes it. Its file is "<hexName>_<hash>.bundle"; a remote bundle's
// loadPath is a URL (usually behind the placeholder prefix), a local one's a file name relative to
// the folder of the package's catalog.
struct BundleInfo {
    std::string name;
    std::string hexName;  // 32 hex digits, from the name
    std::string hash;     // 32 hex digits, from the bytes
    std::uint64_t size = 0;
    std::string digest;  // SHA-256 of the bytes, hex
    bool remote = false;
    std::string loadPath;

    std::string fileName() const { return hexName + "_" + hash + ".bundle"; }
};

// Where a resource comes from. An asset's dependencies are the locations of its bundles, whose
// internal id is the bundle's load path.
struct ResourceLocation {
    std::string primaryKey;
    std::string internalId;
    std::string resourceType;
    std::string provider;
    std::vector<ResourceLocation> dependencies;
    std::vector<std::string> labels;
    std::string contentId;  // assets only
    std::string bundle;     // the bundle name: the bundle's own, or the one holding the asset
};

struct CatalogAsset {
    std::string key;  // "Assets/UI/title.txt"
    std::string contentId;
    std::string type;  // the asset product: "TextAsset", "Sprite", "Prefab", ...
    std::string bundle;
    std::vector<std::string> labels;
};

class CatalogFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The content catalog: bundles and the assets in them, looked up by key, content id or label.
class ContentCatalog {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kAssetProvider = "BundledAssetProvider";
    static constexpr const char* kBundleProvider = "AssetBundleProvider";

    // Throws CatalogFormatError saying what is wrong.
    static ContentCatalog Parse(std::string_view json);
    // Stable output: the same catalog gives the same bytes.
    std::string ToJson() const;

    const std::string& version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }
    // The catalog's own remote path without extension (".hash"/".json" are appended).
    const std::string& remoteCatalogPath() const { return remoteCatalogPath_; }
    void SetRemoteCatalogPath(std::string path) { remoteCatalogPath_ = std::move(path); }
    const std::vector<BundleInfo>& bundles() const { return bundles_; }
    const std::vector<CatalogAsset>& assets() const { return assets_; }
    // Throws CatalogFormatError for a duplicate name or an asset of an unknown bundle.
    void AddBundle(BundleInfo bundle);
    void AddAsset(CatalogAsset asset);

    const BundleInfo* FindBundle(std::string_view name) const;
    // Locations of the asset with this key or content id, or of every asset with this label.
    std::vector<ResourceLocation> Locate(std::string_view keyOrLabel) const;
    std::optional<ResourceLocation> LocateContentId(std::string_view contentId) const;
    // The distinct bundles that these locations need, in first-seen order.
    std::vector<const BundleInfo*> BundlesOf(const std::vector<ResourceLocation>& locations) const;

private:
    ResourceLocation LocationOf(const CatalogAsset& asset) const;
    ResourceLocation LocationOf(const BundleInfo& bundle) const;

    std::string version_;
    std::string remoteCatalogPath_;
    std::vector<BundleInfo> bundles_;
    std::vector<CatalogAsset> assets_;
};

}  // namespace Engine
