/*
 * Keeps a content catalog in memory and serves assets, prefab instances and scenes from the
 * bundles it lists. A request turns keys into locations, downloads missing remote bundles, imports
 * the entry and hands out a shared object whose references are counted in loaded_. Pending work is
 * held in inFlight_ and continues in completion handlers, which check a liveness token before
 * touching the system. Initialize must come before work that needs the catalog, and
 * CheckForCatalogUpdates before UpdateCatalogs, which verifies against the remembered hash.
 */
#include "engine/bundles/ContentSystem.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetImporter.h"
#include "engine/assets/ResourceFiles.h"
#include "engine/assets/TextAsset.h"
#include "engine/bundles/BundleArchive.h"
#include "engine/bundles/ContentDigest.h"
#include "engine/bundles/ContentExceptions.h"
#include "engine/bundles/ContentKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneDocument.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// An unreadable file gives nothing, while an empty one gives an empty string, so callers can tell
// the two apart.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Strips the end only: "ab12\r\n" becomes "ab12". A text of nothing but white space has no last
// character to keep and becomes empty.
std::string Trimmed(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Writes a sibling ".tmp" file and renames it over the target, so a failed write leaves the old
// file in place. The inner scope closes the stream before the rename.
void WriteReplacing(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("Cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

// Does not own the system: MakeCurrent sets it and the destructor clears it.
ContentSystem* current = nullptr;

// The cache key of an asset loaded as another product than its built type ("<key>|Sprite").
std::string LoadedKey(const std::string& key, AssetProduct built, AssetProduct wanted) {
    // The separate key lets one asset be loaded as two products side by side, with a reference
    // count for each.
    return wanted == built ? key : key + "|" + ContentKey::ProductName(wanted);
}

// Returns an operation that has already failed, so errors found before any waiting reach the
// caller through the handle, like later ones.
template <typename T>
ContentHandle<T> Failed(const std::string& message, std::exception_ptr cause) {
    auto operation = std::make_shared<ContentOperation<T>>();
    operation->FailWith(MakeOperationException(message, std::move(cause)));
    return operation;
}

template <typename T>
ContentHandle<T> Done(T value) {
    auto operation = std::make_shared<ContentOperation<T>>();
    operation->Succeed(std::move(value));
    return operation;
}

}  // namespace

ContentSettings ContentSettings::ForFolders(const fs::path& package, const fs::path& persistentData,
                                            std::string inpackVersion) {
    return {package / "content",
            persistentData / "ContentCatalogs",
            persistentData / "ContentBundles",
            std::move(inpackVersion),
            {}};
}

// cache_ is built from settings_, not from the moved-from parameter, so settings_ has to be
// declared before cache_ in the class.
ContentSystem::ContentSystem(ContentSettings settings)
    : settings_(std::move(settings)), cache_(settings_.bundleCacheRoot) {}

ContentSystem::~ContentSystem() {
    // Another system may have become current since; its pointer must survive this destruction.
    if (current == this) current = nullptr;
}

ContentSystem* ContentSystem::Current() { return current; }

void ContentSystem::MakeCurrent() { current = this; }

std::string ContentSystem::catalogFileName(const char* extension) const {
    return "catalog_" + settings_.inpackVersion + extension;
}

const ContentCatalog& ContentSystem::catalog() const {
    if (!catalog_) throw std::logic_error("The content system is not initialised");
    return *catalog_;
}

// The hash is taken over the raw text, before parsing, so it can be compared with a hash stored or
// served for the same bytes. A missing file leaves *hash untouched; malformed JSON throws
// CatalogFormatError.
std::optional<ContentCatalog> ContentSystem::ReadCatalog(const fs::path& json, std::string* hash) const {
    const auto text = ReadText(json);
    if (!text) return std::nullopt;
    *hash = ContentDigest::OfBytes(*text);
    return ContentCatalog::Parse(*text);
}

ContentHandle<bool> ContentSystem::Initialize() {
    // Every caller gets the same operation until one fails; a failed start may be retried.
    if (!initialization_ || initialization_->status() == OperationStatus::Failed) initialization_ = LoadCatalog();
    return initialization_;
}

// Prefers the catalog kept by an earlier update and falls back to the package's. It runs to the
// end synchronously, so the handle it returns is already finished.
ContentHandle<bool> ContentSystem::LoadCatalog() {
    const fs::path cached = settings_.catalogCacheFolder / catalogFileName(".json");
    try {
        std::string hash;
        const auto storedHash = ReadText(settings_.catalogCacheFolder / catalogFileName(".hash"));
        // A cached catalog counts only with the hash it was stored with: a torn update falls back.
        if (auto catalog = storedHash ? ReadCatalog(cached, &hash) : std::nullopt;
            catalog && hash == Trimmed(*storedHash)) {
            catalog_ = std::move(catalog);
            catalogHash_ = hash;
            return Done(true);
        }
    } catch (const CatalogFormatError&) {
        // fall back to the package's catalog
    }
    try {
        // No stored hash is consulted here: catalogHash_ becomes the digest of the package's own
        // file, which CheckForCatalogUpdates later compares with the remote one.
        catalog_ = ReadCatalog(settings_.packageContentFolder / catalogFileName(".json"), &catalogHash_);
        if (!catalog_)
            throw std::runtime_error("No catalog at " +
                                     (settings_.packageContentFolder / catalogFileName(".json")).string());
        return Done(true);
    } catch (const std::exception&) {
        return Failed<bool>("The content system could not load a catalog", std::current_exception());
    }
}

std::shared_ptr<WebRequest> ContentSystem::RemoteCatalogRequest(const char* extension) const {
    auto request = WebRequest::Get(catalog().remoteCatalogPath() + extension);
    if (hook_) hook_(*request);
    // Set after the hook has run, so the configured timeout is the last one applied.
    request->SetTimeout(settings_.download.timeoutSeconds);
    return request;
}

// Sends the request and lets accept turn the body into the operation's result. accept refuses an
// answer by throwing; the exception becomes the cause of the failed operation.
template <typename T>
void ContentSystem::Fetch(std::shared_ptr<WebRequest> request, ContentHandle<T> operation,
                          std::function<T(const std::string& body)> accept) {
    auto sending = request->SendWebRequest();
    // This list holds the strong reference while the request runs. The handler stores a weak one,
    // because an operation whose own handler owned it would keep itself alive.
    inFlight_.push_back(sending);
    const std::weak_ptr<AsyncOperation> weakSending = sending;
    sending->completed().Add([this, alive = Alive(), request, operation, accept,
                              weakSending](AsyncOperation&) {
        // Once the system is destroyed, "this" must not be touched; the handler leaves and the
        // operation stays unfinished.
        if (alive.expired()) return;
        std::erase_if(inFlight_, [&](const auto& op) { return op == weakSending.lock(); });
        if (request->result() != WebRequestResult::Success) {
            const std::string message = "Fetching " + request->url() + " failed: " + request->error();
            operation->FailWith(MakeOperationException(
                "Catalog request failed",
                std::make_exception_ptr(RemoteProviderException(message, request->error()))));
            return;
        }
        try {
            // The reference cast throws std::bad_cast for another type of handler, which ends as a
            // refused answer.
            const auto& buffer = dynamic_cast<DownloadHandlerBuffer&>(*request->downloadHandler());
            operation->Succeed(accept(buffer.text()));
        } catch (const std::exception&) {
            operation->FailWith(MakeOperationException("Catalog answer refused", std::current_exception()));
        }
    });
}

// Compares the remote hash with that of the catalog in use. The result is empty when they agree
// and otherwise holds one catalog id, ready to pass to UpdateCatalogs.
ContentHandle<std::vector<std::string>> ContentSystem::CheckForCatalogUpdates() {
    auto operation = std::make_shared<ContentOperation<std::vector<std::string>>>();
    Fetch<std::vector<std::string>>(RemoteCatalogRequest(".hash"), operation,
                                    [this](const std::string& body) {
                                        // Remembered for UpdateCatalogs, which checks the
                                        // downloaded JSON against it.
                                        remoteHash_ = Trimmed(body);
                                        if (remoteHash_ == catalogHash_) return std::vector<std::string>{};
                                        return std::vector<std::string>{"catalog_" + settings_.inpackVersion};
                                    });
    return operation;
}

// The ids are tested for emptiness only, as there is a single catalog to replace. An empty list
// succeeds at once, so the result of a check can be passed on as it is.
ContentHandle<bool> ContentSystem::UpdateCatalogs(std::vector<std::string> catalogIds) {
    if (catalogIds.empty()) return Done(true);
    if (remoteHash_.empty())
        return Failed<bool>("Catalog update failed",
                            std::make_exception_ptr(std::logic_error("Check for catalog updates first")));
    auto operation = std::make_shared<ContentOperation<bool>>();
    Fetch<bool>(RemoteCatalogRequest(".json"), operation, [this](const std::string& body) {
        // Hash check, parsing and storing all come before the members change; if one of them
        // throws, the catalog in memory stays the one in use.
        if (ContentDigest::OfBytes(body) != remoteHash_)
            throw std::runtime_error("The remote catalog does not match its hash " + remoteHash_);
        ContentCatalog catalog = ContentCatalog::Parse(body);
        StoreCatalog(body, remoteHash_);
        catalog_ = std::move(catalog);
        catalogHash_ = remoteHash_;
        return true;
    });
    return operation;
}

void ContentSystem::StoreCatalog(const std::string& json, const std::string& hash) {
    fs::create_directories(settings_.catalogCacheFolder);
    // The hash goes last: a catalog without its matching hash is never used.
    fs::remove(settings_.catalogCacheFolder / catalogFileName(".hash"));
    // The old hash is gone by now. If the process stops between these two writes, the next start
    // finds no hash and LoadCatalog takes the package's catalog.
    WriteReplacing(settings_.catalogCacheFolder / catalogFileName(".json"), json);
    WriteReplacing(settings_.catalogCacheFolder / catalogFileName(".hash"), hash);
}

// Results follow the order of the keys and may repeat an asset that two keys find. One unknown key
// fails the whole call, so a call with one key returns at least one location and callers may use
// front().
std::vector<ResourceLocation> ContentSystem::LocateAll(const std::vector<std::string>& keys) const {
    std::vector<ResourceLocation> all;
    for (const std::string& key : keys) {
        auto found = catalog().Locate(key);
        if (found.empty()) throw std::invalid_argument("No location for key \"" + key + "\"");
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

// Bundles shipped with the package never count as missing. The entries are copied because
// BundlesOf points into the catalog, which an update can replace while a download still needs
// them.
std::vector<BundleInfo> ContentSystem::MissingBundles(const std::vector<ResourceLocation>& locations) const {
    std::vector<BundleInfo> missing;
    for (const BundleInfo* bundle : catalog().BundlesOf(locations))
        if (bundle->remote && !cache_.Contains(*bundle)) missing.push_back(*bundle);
    return missing;
}

ContentHandle<std::vector<ResourceLocation>> ContentSystem::LoadResourceLocations(
    const std::string& keyOrLabel) {
    try {
        return Done(LocateAll({keyOrLabel}));
    } catch (const std::exception&) {
        return Failed<std::vector<ResourceLocation>>("Locating resources failed", std::current_exception());
    }
}

// A bundle is counted once however many keys need it. With two assets in an uncached bundle of 300
// bytes and a third in a cached one of 200, the total is 300.
ContentHandle<std::int64_t> ContentSystem::GetDownloadSize(const std::vector<std::string>& keys) {
    try {
        std::int64_t total = 0;
        for (const BundleInfo& bundle : MissingBundles(LocateAll(keys)))
            total += static_cast<std::int64_t>(bundle.size);
        return Done(total);
    } catch (const std::exception&) {
        return Failed<std::int64_t>("Sizing the download failed", std::current_exception());
    }
}

ContentHandle<bool> ContentSystem::DownloadDependencies(const std::vector<std::string>& keys) {
    try {
        return DownloadDependencies(LocateAll(keys));
    } catch (const std::exception&) {
        return Failed<bool>("Downloading bundles failed", std::current_exception());
    }
}

// Starts a download of the missing bundles and gives the downloader the operation to report to.
// The progress source shares ownership of the downloader, so it can be polled for as long as the
// operation keeps that source.
ContentHandle<bool> ContentSystem::DownloadDependencies(const std::vector<ResourceLocation>& locations) {
    auto operation = std::make_shared<ContentOperation<bool>>();
    auto downloader = std::make_shared<BundleDownloader>(cache_, settings_.download, hook_,
                                                         MissingBundles(locations), operation);
    operation->SetProgressSource([downloader] {
        const auto total = downloader->totalBytes();
        // 750 of 1000 bytes give 0.75. With nothing to download the total is 0, and the test
        // avoids dividing by it.
        return total ? static_cast<float>(static_cast<double>(downloader->receivedBytes()) /
                                          static_cast<double>(total))
                     : 0.0f;
    });
    downloader->Start();
    return operation;
}

// Computes a path without looking at the disk; a remote bundle may not have been downloaded to it
// yet.
fs::path ContentSystem::BundlePath(const BundleInfo& bundle) const {
    return bundle.remote ? cache_.DataPath(bundle) : settings_.packageContentFolder / bundle.loadPath;
}

// Turns the catalog's type name into a product. A name missing from ContentKey's table is an error
// here, so Deliver fails the load rather than guessing a type.
AssetProduct ContentSystem::BuiltProduct(const ResourceLocation& location) {
    const auto product = ContentKey::ProductNamed(location.resourceType);
    if (!product) throw std::runtime_error("Asset " + location.primaryKey + " has the unknown type \"" +
                                           location.resourceType + "\"");
    return *product;
}

// A picture converts both ways: a sprite is asked for from one built as a texture (the whole
// picture) and a texture from one built as a sprite. A JSON document (data asset, prefab,
// material, atlas) may be asked for as its text. Any other mismatch is refused.
std::shared_ptr<Object> ContentSystem::Import(const ResourceLocation& location, AssetProduct wanted) const {
    const AssetProduct built = BuiltProduct(location);
    const bool picture = built == AssetProduct::Texture2D || built == AssetProduct::Sprite;
    const bool wantsPicture = wanted == AssetProduct::Texture2D || wanted == AssetProduct::Sprite;
    const bool document = built == AssetProduct::Data || built == AssetProduct::Prefab ||
                          built == AssetProduct::Material || built == AssetProduct::SpriteAtlas;
    // A Texture2D wanted as Sprite passes as a picture and a Prefab wanted as TextAsset passes as
    // a document, but a TextAsset wanted as Sprite throws.
    if (wanted != built && !(picture && wantsPicture) && !(document && wanted == AssetProduct::TextAsset))
        throw std::runtime_error("Asset " + location.primaryKey + " is of type " + ContentKey::ProductName(built) +
                                 " and cannot load as " + ContentKey::ProductName(wanted));
    // The product comes from the catalog, while the name and kind handed to the importer come from
    // the file name in internalId.
    const auto classified = ContentKey::Classify(location.internalId);
    if (!classified) throw std::runtime_error("Asset " + location.primaryKey + " is no asset file");
    const ResourceFile file{location.internalId, classified->name, classified->kind};
    const BundleInfo& bundle = *catalog().FindBundle(location.bundle);
    std::string bytes = BundleArchive::ReadEntry(BundlePath(bundle), location.internalId,
                                                 BundleArchive::EntryLimit(bundle.size));
    if (!picture) return AssetImporter::Import(file, wanted, std::move(bytes), {});
    // Pictures are first imported as a texture whatever was asked for; a sprite is then made from
    // that texture.
    auto texture = std::dynamic_pointer_cast<Texture2D>(
        AssetImporter::Import(file, AssetProduct::Texture2D, std::move(bytes), {}));
    if (wanted == AssetProduct::Texture2D) return texture;
    return AssetImporter::ImportSprite(file, std::move(texture));
}

// Finishes a load whose bundle is on the device: it imports the asset the first time, adds one
// reference and completes the operation. Callers owe one Release for each success.
void ContentSystem::Deliver(const ResourceLocation& location, std::optional<AssetProduct> as,
                            const ContentHandle<std::shared_ptr<Object>>& operation) {
    const std::string& key = location.primaryKey;
    std::shared_ptr<Object> asset;
    std::string loadedKey = key;
    try {
        const AssetProduct built = BuiltProduct(location);
        const AssetProduct wanted = as.value_or(built);
        loadedKey = LoadedKey(key, built, wanted);
        // Creates an empty entry on a first load; later loads find the asset and just add a
        // reference. Two loads of a texture and one of it as Sprite leave two entries, with 2 and
        // 1 references.
        Loaded& loaded = loaded_[loadedKey];
        if (!loaded.asset) loaded.asset = Import(location, wanted);
        loaded.bundle = location.bundle;
        ++loaded.references;
        asset = loaded.asset;
    } catch (const std::exception&) {
        loaded_.erase(loadedKey);  // only a first load can fail, so no reference is lost
        return operation->FailWith(
            MakeOperationException("Loading " + key + " failed", std::current_exception()));
    }
    operation->Succeed(std::move(asset));  // outside the try: a completion handler's exception is its own
}

ContentHandle<std::shared_ptr<Object>> ContentSystem::LoadAsset(const std::string& keyOrContentId,
                                                                std::optional<AssetProduct> as) {
    using Handle = ContentHandle<std::shared_ptr<Object>>;
    std::vector<ResourceLocation> locations;
    try {
        locations = LocateAll({keyOrContentId});
    } catch (const std::exception&) {
        return Failed<std::shared_ptr<Object>>("Loading " + keyOrContentId + " failed",
                                               std::current_exception());
    }
    // A label can match several assets; just the first is loaded. The location is a copy, so it
    // stays usable if the catalog is replaced during the download.
    const ResourceLocation location = locations.front();
    const std::string key = location.primaryKey;
    Handle operation = std::make_shared<ContentOperation<std::shared_ptr<Object>>>();
    // With nothing to download, the import happens inside this call and the handle comes back
    // finished. InstantiateAsync and LoadSceneAsync therefore test isDone() before they add a
    // handler.
    if (MissingBundles({location}).empty()) {
        Deliver(location, as, operation);
        return operation;
    }
    auto download = DownloadDependencies({locations.front()});
    // Keeps the download alive until its handler has run; the handler itself holds a weak pointer
    // to avoid owning its own operation.
    inFlight_.push_back(download);
    const std::weak_ptr<AsyncOperation> weakDownload = download;
    download->completed().Add([this, alive = Alive(), location, as, key, operation, weakDownload](AsyncOperation&) {
        if (alive.expired()) return;
        const auto done = std::static_pointer_cast<ContentOperation<bool>>(weakDownload.lock());
        std::erase(inFlight_, std::static_pointer_cast<AsyncOperation>(done));
        if (done && done->status() == OperationStatus::Succeeded)
            Deliver(location, as, operation);
        else
            operation->FailWith(MakeOperationException("Loading " + key + " failed",
                                                       done ? done->operationException() : nullptr));
    });
    return operation;
}

// Loads the prefab, then creates an instance of it. The reference taken by the load belongs to the
// instance and is given back by ReleaseInstance, or right here if no instance can be made.
ContentHandle<GameObject*> ContentSystem::InstantiateAsync(const std::string& keyOrContentId,
                                                           Transform* parent) {
    auto operation = std::make_shared<ContentOperation<GameObject*>>();
    const auto load = LoadAsset(keyOrContentId);
    inFlight_.push_back(load);
    const std::weak_ptr<ContentOperation<std::shared_ptr<Object>>> weakLoad = load;
    // The parent is looked up again on completion: it may have been destroyed meanwhile.
    const Ref<Transform> parentRef(parent);
    const auto finish = [this, alive = Alive(), operation, weakLoad, parentRef,
                         hadParent = parent != nullptr](AsyncOperation&) {
        if (alive.expired()) return;
        const auto done = weakLoad.lock();
        std::erase(inFlight_, std::static_pointer_cast<AsyncOperation>(done));
        // Null both for a failed load, whose result is empty, and for an asset that is no
        // GameObject. The branch below tells them apart by the operation's exception.
        const auto prefab = done ? std::dynamic_pointer_cast<GameObject>(done->result()) : nullptr;
        if (!prefab) {
            // The load succeeded with the wrong type, so its reference has to be given back.
            if (done && done->result()) Release(*done->result());
            const auto cause = done && done->operationException()
                                   ? done->operationException()
                                   : std::make_exception_ptr(std::runtime_error("The asset is not a prefab"));
            return operation->FailWith(MakeOperationException("Instantiating failed", cause));
        }
        // An empty parentRef alone is ambiguous: hadParent separates a parent that has vanished
        // from a caller who asked for none, where instantiating without one is right.
        if (hadParent && !parentRef) {
            Release(*prefab);
            return operation->FailWith(MakeOperationException(
                "Instantiating failed",
                std::make_exception_ptr(std::runtime_error("The parent was destroyed"))));
        }
        GameObject* instance = Instantiate(prefab.get(), parentRef.get());
        // Holding the prefab under the instance's id lets ReleaseInstance find which reference to
        // drop, even when it is given just the id.
        instances_[instance->GetInstanceID()] = prefab;
        operation->Succeed(instance);
    };
    if (load->isDone()) {
        finish(*load);
    } else {
        load->completed().Add(finish);
    }
    return operation;
}

// Destroys the object only if it was registered by InstantiateAsync and not yet released.
// Otherwise it returns false and leaves the object alone.
bool ContentSystem::ReleaseInstance(GameObject* instance) {
    if (!instance || !ReleaseInstance(instance->GetInstanceID())) return false;
    Object::Destroy(instance);
    return true;
}

// Gives back the prefab reference without destroying the instance, which suits one that is already
// gone. A second call with the same id returns false.
bool ContentSystem::ReleaseInstance(int instanceId) {
    const auto it = instances_.find(instanceId);
    if (it == instances_.end()) return false;
    // Must precede the erase: the entry's shared pointer keeps the prefab alive while Release
    // searches for it by address.
    Release(*it->second);
    instances_.erase(it);
    return true;
}

// Counts distinct bundles that hold a loaded asset, so three assets from one bundle count as 1.
int ContentSystem::loadedBundleCount() const {
    std::set<std::string> bundles;
    for (const auto& [key, loaded] : loaded_) bundles.insert(loaded.bundle);
    return static_cast<int>(bundles.size());
}

// Turns a loaded scene asset into a document and gives back the reference its load took. The key
// must be a primary key already present in loaded_ under its built type; at() throws for one that
// is not.
std::shared_ptr<const SceneDocument> ContentSystem::SceneDocumentOf(const std::string& key,
                                                                    std::string* name) {
    const auto& loaded = loaded_.at(key);
    const auto text = std::dynamic_pointer_cast<TextAsset>(loaded.asset);
    std::string file = fs::path(key).filename().string();
    // "Assets/Scenes/Town.scene.json" gives the scene name "Town".
    constexpr std::string_view kSuffix = ".scene.json";
    if (!text || !file.ends_with(kSuffix)) throw std::runtime_error(key + " is not a scene document");
    *name = file.substr(0, file.size() - kSuffix.size());
    auto document = std::make_shared<SceneDocument>(SceneDocument::Parse(text->text(), key));
    Release(*text);  // the document is all a scene needs
    return document;
}

// Works in two stages: the scene's asset is loaded like any other, then the runtime opens the
// parsed document. The operation succeeds after the second stage, when the scene can be looked up.
ContentHandle<SceneInstance> ContentSystem::LoadSceneAsync(const std::string& keyOrContentId,
                                                           LoadSceneMode mode, bool activateOnLoad,
                                                           int /*priority*/) {
    std::string key;
    try {
        // The caller may pass a content id or label, but loaded_ is keyed by primary key, which
        // SceneDocumentOf needs later.
        key = LocateAll({keyOrContentId}).front().primaryKey;
    } catch (const std::exception&) {
        return Failed<SceneInstance>("Loading the scene failed", std::current_exception());
    }
    auto operation = std::make_shared<ContentOperation<SceneInstance>>();
    const auto load = LoadAsset(key);
    inFlight_.push_back(load);
    const std::weak_ptr<ContentOperation<std::shared_ptr<Object>>> weakLoad = load;
    const auto open = [this, alive = Alive(), operation, weakLoad, key, mode,
                       activateOnLoad](AsyncOperation&) {
        if (alive.expired()) return;
        const auto done = weakLoad.lock();
        std::erase(inFlight_, std::static_pointer_cast<AsyncOperation>(done));
        if (!done || done->status() != OperationStatus::Succeeded)
            return operation->FailWith(MakeOperationException("Loading the scene failed",
                                                              done ? done->operationException() : nullptr));
        try {
            // Shared because the handler below may run after this scope has ended and still needs
            // the name.
            auto name = std::make_shared<std::string>();
            const auto document = SceneDocumentOf(key, name.get());
            Runtime& runtime = *Runtime::Current();
            const auto sceneLoad = runtime.LoadScene(*name, document, mode);
            sceneLoad->completed().Add([operation, name, activateOnLoad](AsyncOperation& sceneLoaded) {
                if (sceneLoaded.failed())
                    return operation->FailWith(MakeOperationException(
                        "Loading the scene failed",
                        std::make_exception_ptr(std::runtime_error(sceneLoaded.error()))));
                SceneInstance instance{*name, 0};
                // Scenes of the same name can be open together, so the highest handle is taken as
                // the new one: with handles 3 and 7 it picks 7. This relies on later scenes
                // getting higher handles.
                for (const auto& scene : Runtime::Current()->scenes())
                    if (scene->name() == *name && scene->handle() > instance.handle)
                        instance.handle = scene->handle();
                if (activateOnLoad && instance.scene()) Runtime::Current()->SetActiveScene(instance.scene());
                operation->Succeed(instance);
            });
        } catch (const std::exception&) {
            operation->FailWith(MakeOperationException("Loading the scene failed", std::current_exception()));
        }
    };
    if (load->isDone()) {
        open(*load);
    } else {
        load->completed().Add(open);
    }
    return operation;
}

// Fails just when the scene is not open. An unload that the runtime reports as failed still ends
// in success with the result false, so callers have to read the result as well as the status.
ContentHandle<bool> ContentSystem::UnloadSceneAsync(const SceneInstance& instance) {
    Scene* scene = instance.scene();
    if (!scene)
        return Failed<bool>(
            "Unloading the scene failed",
            std::make_exception_ptr(std::runtime_error("Scene " + instance.name + " is not open")));
    auto operation = std::make_shared<ContentOperation<bool>>();
    const auto unload = Runtime::Current()->UnloadScene(scene);
    unload->completed().Add(
        [operation](AsyncOperation& unloaded) { operation->Succeed(!unloaded.failed()); });
    return operation;
}

// Lets the runtime open catalog scenes by plain name. The provider keeps a bare "this" without a
// liveness token, so the system must outlive the runtime's use of it.
void ContentSystem::InstallSceneProvider(Runtime& runtime) {
    runtime.AddSceneProvider([this](const std::string& sceneName) -> std::shared_ptr<const SceneDocument> {
        if (!catalog_) return nullptr;
        for (const CatalogAsset& asset : catalog_->assets()) {
            // Matches the file name and ignores folders: "Town" finds
            // "Assets/Scenes/Town.scene.json". If several folders hold that name, the first in
            // catalog order decides.
            if (fs::path(asset.key).filename().string() != sceneName + ".scene.json") continue;
            const auto location = catalog_->Locate(asset.key).front();
            if (!MissingBundles({location}).empty()) return nullptr;  // not on the device yet
            // The bundles are present, so LoadAsset finishes before it returns and its status can
            // be read at once.
            auto load = LoadAsset(asset.key);
            std::string name;
            return load->status() == OperationStatus::Succeeded ? SceneDocumentOf(location.primaryKey, &name)
                                                                : nullptr;
        }
        return nullptr;
    });
}

// Finds the asset by address, so it must be the object a load handed out. At zero references the
// system drops its share, which may destroy the asset unless somebody else holds it; false means
// it is not loaded here.
bool ContentSystem::Release(const Object& asset) {
    const auto it = std::find_if(loaded_.begin(), loaded_.end(),
                                 [&](const auto& entry) { return entry.second.asset.get() == &asset; });
    if (it == loaded_.end()) return false;
    if (--it->second.references == 0) loaded_.erase(it);
    return true;
}

// Marks the handle as unusable and leaves reference counts alone; an asset obtained through it is
// given back with the overload that takes the object.
void ContentSystem::Release(const std::shared_ptr<ContentOperationBase>& handle) {
    if (handle) handle->Invalidate();
}

// Gives 0 for an object that is not loaded here. An asset loaded as two products has two objects,
// counted apart.
int ContentSystem::referenceCount(const Object& asset) const {
    for (const auto& [key, loaded] : loaded_)
        if (loaded.asset.get() == &asset) return loaded.references;
    return 0;
}

}  // namespace Engine
