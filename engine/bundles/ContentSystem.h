#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleDownloader.h"
#include "engine/bundles/ContentCatalog.h"
#include "engine/bundles/ContentOperation.h"
#include "engine/bundles/SceneInstance.h"
#include "engine/core/Runtime.h"

namespace Engine {

struct ContentSettings {
    std::filesystem::path packageContentFolder;  // holds catalog_<in-pack version>.json and the local bundles
    std::filesystem::path catalogCacheFolder;
    std::filesystem::path bundleCacheRoot;
    std::string inpackVersion;
    DownloadSettings download;

    // The standard places: "<package>/content", and "ContentCatalogs" and "ContentBundles" in the
    // persistent data folder (usable before any system exists, e.g. to wipe them).
    static ContentSettings ForFolders(const std::filesystem::path& package,
                                      const std::filesystem::path& persistentData, std::string inpackVersion);
};

// The content system: the catalog (the updated one from the catalog cache folder when present,
// else the package's), catalog update, sizing and download by label, and assets loaded from
// bundles by key or content id, reference counted. Main thread only.
class ContentSystem {
public:
    explicit ContentSystem(ContentSettings settings);
    ~ContentSystem();

    // The process's content system, which the shell reaches: the player makes one at start
    // (not yet initialised) and makes it current. Null when none is.
    static ContentSystem* Current();
    void MakeCurrent();

    // Loads the catalog: the boot routine asks for it (and Lua may, before the boot does). Every
    // call gets the same operation, done at once; after a failure (neither catalog can be read,
    // and the system stays unusable) the next call tries again.
    ContentHandle<bool> Initialize();
    bool initialized() const { return catalog_.has_value(); }
    const ContentCatalog& catalog() const;
    std::string catalogFileName(const char* extension) const;
    BundleCache& cache() { return cache_; }
    void SetWebRequestOverride(WebRequestOverride hook) { hook_ = std::move(hook); }

    // The ids of catalogs whose remote hash differs from the one in use (empty: up to date).
    ContentHandle<std::vector<std::string>> CheckForCatalogUpdates();
    // Fetches the remote catalog, checks it against its hash, stores both in the catalog cache
    // folder and uses it from now on.
    ContentHandle<bool> UpdateCatalogs(std::vector<std::string> catalogIds);

    ContentHandle<std::vector<ResourceLocation>> LoadResourceLocations(const std::string& keyOrLabel);
    // Bytes of the remote bundles the keys or labels need that are not in the cache.
    ContentHandle<std::int64_t> GetDownloadSize(const std::vector<std::string>& keys);
    ContentHandle<bool> DownloadDependencies(const std::vector<std::string>& keys);
    ContentHandle<bool> DownloadDependencies(const std::vector<ResourceLocation>& locations);

    // By key (or content id when no key matches); downloads the asset's bundle first when needed.
    // `as` asks for a product other than the one the content build set: a Sprite of a picture
    // built as a Texture2D, or the reverse; other mismatches fail naming both types. Each product
    // of a key is one counted asset.
    ContentHandle<std::shared_ptr<Object>> LoadAsset(const std::string& keyOrContentId,
                                                     std::optional<AssetProduct> as = std::nullopt);
    // Loads the prefab by key or content id and places a copy under parent (or at the root of
    // the active scene). The copy holds one reference to its prefab until ReleaseInstance.
    ContentHandle<GameObject*> InstantiateAsync(const std::string& keyOrContentId,
                                                Transform* parent = nullptr);
    // Destroys an instance this system made and releases its prefab; false for any other object.
    bool ReleaseInstance(GameObject* instance);
    // Releases the prefab of an instance by its id, also once the instance itself was destroyed
    // by someone else (a scene change); false for an id this system does not know.
    bool ReleaseInstance(int instanceId);
    // Loads the scene document "<...>/<Name>.scene.json" by key or content id and opens it as
    // scene "Name". Loads run in request order, so `priority` only orders nothing yet queued.
    ContentHandle<SceneInstance> LoadSceneAsync(const std::string& keyOrContentId, LoadSceneMode mode,
                                                bool activateOnLoad = true, int priority = 100);
    ContentHandle<bool> UnloadSceneAsync(const SceneInstance& instance);
    // Lets SceneManager open by name the scenes of the catalog whose bundles are on the device.
    void InstallSceneProvider(Runtime& runtime);

    // One reference less; false for an asset the system did not load.
    bool Release(const Object& asset);
    void Release(const std::shared_ptr<ContentOperationBase>& handle);
    int referenceCount(const Object& asset) const;
    // What the system holds now: loaded assets (each product of a key once), the bundles they
    // come from, and the instances it made that were not released.
    int loadedAssetCount() const { return static_cast<int>(loaded_.size()); }
    int loadedBundleCount() const;
    int instanceCount() const { return static_cast<int>(instances_.size()); }

private:
    struct Loaded {
        std::shared_ptr<Object> asset;
        std::string bundle;
        int references = 0;
    };

    std::optional<ContentCatalog> ReadCatalog(const std::filesystem::path& json, std::string* hash) const;
    std::vector<ResourceLocation> LocateAll(const std::vector<std::string>& keys) const;
    std::vector<BundleInfo> MissingBundles(const std::vector<ResourceLocation>& locations) const;
    std::shared_ptr<WebRequest> RemoteCatalogRequest(const char* extension) const;
    template <typename T>
    void Fetch(std::shared_ptr<WebRequest> request, ContentHandle<T> operation,
               std::function<T(const std::string& body)> accept);
    void StoreCatalog(const std::string& json, const std::string& hash);
    ContentHandle<bool> LoadCatalog();
    static AssetProduct BuiltProduct(const ResourceLocation& location);
    std::shared_ptr<Object> Import(const ResourceLocation& location, AssetProduct wanted) const;
    std::filesystem::path BundlePath(const BundleInfo& bundle) const;
    std::shared_ptr<const SceneDocument> SceneDocumentOf(const std::string& key, std::string* name);
    void Deliver(const ResourceLocation& location, std::optional<AssetProduct> as,
                 const ContentHandle<std::shared_ptr<Object>>& operation);

    // Completions that outlive the system (a download runs to its end) check this first.
    std::weak_ptr<int> Alive() const { return lifeToken_; }

    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
    ContentSettings settings_;
    BundleCache cache_;
    WebRequestOverride hook_;
    std::optional<ContentCatalog> catalog_;
    std::string catalogHash_;
    std::string remoteHash_;
    std::map<std::string, Loaded> loaded_;              // by key
    std::map<int, std::shared_ptr<Object>> instances_;  // instance id -> its prefab
    std::vector<std::shared_ptr<AsyncOperation>> inFlight_;
    ContentHandle<bool> initialization_;
};

}  // namespace Engine
