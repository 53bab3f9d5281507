/*
 * Loads prefabs, assets, text, textures and scenes through the content system and records what
 * must be given back later. The callback forms hand a routine and a callback to Deliver, while the
 * routines wait on content handles. Prefab and object loads try the content reference first and
 * the file key second; a texture load uses just one of the two. Counters held by LoadingScope mark
 * running work, and the checks read them to report overlaps without stopping anything. Tracked
 * instances and sprites stay listed until they are replaced, destroyed or swept by the Clear
 * methods.
 */
#include "shell/assets/AddressableLoader.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "engine/assets/Resources.h"
#include "engine/bundles/ContentExceptions.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "shell/assets/AddressableLoadRoot.h"
#include "shell/assets/Crypt.h"
#include "shell/assets/GameObjectPool.h"
#include "shell/foundation/Base64.h"
#include "shell/foundation/CrashReportLog.h"

using namespace Engine;

namespace {
constexpr const char* kAssetsPrefix = "Assets/";
constexpr const char* kTextureCallbackPrefix = "Lua callback exception: ";
}  // namespace

// "UI/Main.prefab" becomes "Assets/UI/Main.prefab". A key that already has the prefix comes back
// unchanged, so applying this twice does no harm. The comparison is case-sensitive.
std::string AddressableLoader::ValidateFileKey(const std::string& fileKey) {
    return fileKey.starts_with(kAssetsPrefix) ? fileKey : kAssetsPrefix + fileKey;
}

// May return null, after logging an error, so callers test the result before use.
ContentSystem* AddressableLoader::Content() {
    ContentSystem* system = ContentSystem::Current();
    if (!system) Debug::LogError("[Addressable] no content system runs in this process");
    return system;
}

// A conflict is reported, never refused.
bool AddressableLoader::Conflict(const std::string& message) {
    Debug::LogWarning(message);
    CrashReportLog::Write(message);
    return false;
}

// Called before the caller raises its own counter. Asset loads may overlap one another freely;
// only scene work counts as a conflict. The callers here carry on whatever the result.
bool AddressableLoader::CheckAssetLoading(const std::string& info) {
    if (m_loadingSceneOp > 0) return Conflict("Loading " + info + " while loading scene");
    if (m_unloadingSceneOp > 0) return Conflict("Loading " + info + " while unloading scene");
    return true;
}

// Overlapping scene loads are not reported against each other, only asset loads and scene unloads.
bool AddressableLoader::CheckSceneLoading() {
    if (m_assetLoadingCounter > 0) return Conflict("Loading scene while loading assets");
    if (m_unloadingSceneOp > 0) return Conflict("Loading scene while unloading scene");
    return true;
}

bool AddressableLoader::CheckSceneUnloading() {
    if (m_assetLoadingCounter > 0) return Conflict("Unloading scene while loading assets");
    if (m_loadingSceneOp > 0) return Conflict("Unloading scene while loading scene");
    return true;
}

// Callers test m_logEnabled first, so that no line is built while logging is off.
void AddressableLoader::LogLoading(const std::string& text) {
    Debug::Log(text);
    CrashReportLog::Write(text);
}

ValueRoutine<Ref<GameObject>> AddressableLoader::LoadPrefab(std::string fileKey, ContentRef asset,
                                                            Ref<Transform> parent, Vector3 position,
                                                            Quaternion rotation) {
    CheckAssetLoading(fileKey);
    // Noted before the first wait, because the Ref turns empty if the parent dies meanwhile.
    // Afterwards an empty Ref alone could not tell a dead parent from a request without one.
    const bool hadParent = static_cast<bool>(parent);
    Ref<GameObject> result;
    {
        // The block ends before Place, so code that wakes up when the object leaves the holder no
        // longer runs under this load's count.
        const LoadingScope loading(m_assetLoadingCounter);
        if (!asset.empty()) {
            Debug::Log("Addressable LoadPrefab " + fileKey + ", " + asset.contentId);
            result = co_await Instantiate(fileKey, asset.contentId);
        }
        // Reached with no result either because the reference was empty or because its load
        // failed. The prefixed file key then serves as both label and content key.
        if (!result) {
            fileKey = ValidateFileKey(fileKey);
            result = co_await Instantiate(fileKey, fileKey);
        }
    }
    if (result) Place(result.get(), parent.get(), position, rotation, hadParent);
    co_return result;
}

// Instantiates beneath the inactive holder and waits a frame at a time for the handle.
ValueRoutine<Ref<GameObject>> AddressableLoader::Instantiate(std::string fileKey, std::string key) {
    ContentSystem* content = Content();
    AddressableLoadRoot* root = AddressableLoadRoot::Instance();
    if (!content || !root) co_return Ref<GameObject>();
    const auto handle = content->InstantiateAsync(key, root->transform());
    // None means that the operation is still running, so the routine resumes once a frame to look
    // again.
    while (handle->status() == OperationStatus::None) {
        // A handle that turns invalid may never leave the None status; without this exit the wait
        // could go on for good.
        if (!handle->valid()) break;
        co_await NextFrame{};
    }
    // Tested before the status is trusted, since the loop above can also end on an invalid handle.
    if (!handle->valid()) {
        Debug::LogWarning("Invalid handle while loading " + fileKey);
        co_return Ref<GameObject>();
    }
    if (handle->status() != OperationStatus::Succeeded) co_return Ref<GameObject>();
    GameObject* go = handle->result();
    // The instance id is stored beside the Ref because the object may be destroyed elsewhere.
    // ClearReleasableGameObjects can then still name it to the content system.
    m_releasableGameObjects.push_back({handle, Ref<GameObject>(go), go->GetInstanceID()});
    co_return Ref<GameObject>(go);
}

// Leaving the holder only now, the object wakes up in its final place. A parent that died during
// the load would leave the object asleep under the holder for good: it is released instead.
void AddressableLoader::Place(GameObject* go, Transform* parent, Vector3 position, Quaternion rotation,
                              bool hadParent) {
    if (hadParent && !parent) {
        Debug::LogWarning("[Addressable] the parent of " + go->name() + " was destroyed while it loaded");
        Destroy(go);
        return;
    }
    Transform* transform = go->transform();
    transform->SetParent(parent, false);
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
}

void AddressableLoader::LoadPrefab(std::string fileKey, ContentRef asset, Transform* parent, Vector3 position,
                                   Quaternion rotation, GameObjectCallback callback, bool /*releasable*/) {
    // The raw parent becomes a Ref at once, so the routine can notice its destruction during the
    // load.
    Deliver(LoadPrefab(std::move(fileKey), std::move(asset), Ref<Transform>(parent), position, rotation),
            [callback](const Ref<GameObject>& go) {
                if (callback) callback(go.get());
            });
}

ContentHandle<std::shared_ptr<Object>> AddressableLoader::StartLoad(const std::string& key,
                                                                    AssetProduct product) {
    ContentSystem* content = Content();
    return content ? content->LoadAsset(key, product) : nullptr;
}

// Folds a missing handle, an unfinished load and a failed one into null, so callers need only one
// test.
std::shared_ptr<Object> AddressableLoader::LoadedBy(const ContentHandle<std::shared_ptr<Object>>& handle) {
    return handle && handle->status() == OperationStatus::Succeeded ? handle->result() : nullptr;
}

ValueRoutine<std::shared_ptr<Object>> AddressableLoader::LoadOnce(std::string key, AssetProduct product) {
    const auto handle = StartLoad(key, product);
    if (handle) co_await handle;
    co_return LoadedBy(handle);
}

// The reference first, then the key when the reference gave nothing.
ValueRoutine<std::shared_ptr<Object>> AddressableLoader::LoadObject(std::string fileKey, ContentRef asset,
                                                                    AssetProduct product) {
    // A load that is already finished is returned without waiting. The variant may then hold a
    // null object, which is final: both keys have been tried by that point.
    ObjectLoad load = LoadObjectNow(fileKey, asset, product);
    if (auto* loaded = std::get_if<std::shared_ptr<Object>>(&load)) co_return std::move(*loaded);
    co_return co_await FinishLoad(std::get<PendingLoad>(std::move(load)), product);
}

AddressableLoader::ObjectLoad AddressableLoader::LoadObjectNow(const std::string& fileKey,
                                                               const ContentRef& asset,
                                                               AssetProduct product) {
    // Without an engine no routine starts, so nothing may happen here either.
    if (!Runtime::Current()) return PendingLoad{};
    CheckAssetLoading(fileKey);
    if (m_logEnabled) LogLoading("Loading asset " + fileKey);
    const LoadingScope loading(m_assetLoadingCounter);
    std::shared_ptr<Object> result;
    // The reference comes first if there is one, then the file key exactly as given; no "Assets/"
    // prefix is added here.
    const std::string* keys[] = {asset.empty() ? nullptr : &asset.contentId, &fileKey};
    for (std::size_t i = 0; i < std::size(keys) && !result; ++i) {
        if (!keys[i]) continue;
        auto handle = StartLoad(*keys[i], product);
        // A handle still running ends the loop. If it belongs to the reference (i is 0), the file
        // key goes along as the fallback; if it belongs to the file key, nothing is left to try
        // and nextKey stays empty. A handle that is done but failed lets the loop move on to the
        // next key.
        if (handle && !handle->isDone())
            return PendingLoad{std::move(handle), i == 0 ? fileKey : std::string()};
        result = LoadedBy(handle);
    }
    return result;
}

// Counted again from the routine's start, which follows at once: the count never shows a gap.
ValueRoutine<std::shared_ptr<Object>> AddressableLoader::FinishLoad(PendingLoad pending,
                                                                    AssetProduct product) {
    const LoadingScope loading(m_assetLoadingCounter);
    if (pending.handle) co_await pending.handle;
    std::shared_ptr<Object> result = LoadedBy(pending.handle);
    // Still inside the same loading scope, so the second attempt is counted as well.
    if (!result && !pending.nextKey.empty()) result = co_await LoadOnce(std::move(pending.nextKey), product);
    co_return result;
}

void AddressableLoader::LoadText(std::string fileKey, ContentRef asset, TextCallback callback) {
    fileKey = ValidateFileKey(fileKey);
    // One copy is moved into the load and the other into the callback. Both are arguments of the
    // same call, whose evaluation order is not fixed, so a single string could be moved from
    // before it is read.
    std::string key = fileKey;
    LoadAsset<TextAsset>(std::move(key), std::move(asset),
                         [fileKey = std::move(fileKey), callback](const std::shared_ptr<TextAsset>& text) {
                             const std::string value = TextOf(fileKey, text);
                             if (callback) callback(value);
                         });
}

// Data files may come enciphered: those under "Assets/Data/" ending in ".bytes" that carry the mark.
std::string AddressableLoader::TextOf(const std::string& fileKey, const std::shared_ptr<TextAsset>& text) {
    if (!text) return {};
    std::string deciphered;
    // Both conditions must hold: "Assets/Data/a.bytes" is examined, while "Assets/Data/a.txt" and
    // "Assets/UI/a.bytes" go straight to the plain text.
    if (fileKey.ends_with(".bytes") && fileKey.starts_with("Assets/Data/")) {
        const auto bytes = text->bytes();
        // CryptBytes works in place, so it gets a copy and the loaded asset keeps its own bytes.
        std::string raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        try {
            if (Crypt::IsEncrypted(std::string_view(raw))) {
                Crypt::CryptBytes(raw);
                deciphered = std::move(raw);
            }
        } catch (const std::exception& e) {
            Debug::LogError("[Addressable] cannot decipher " + fileKey + ": " + e.what());
        }
    }
    // Nothing deciphered means the file was no candidate, carried no mark or threw on the way; the
    // asset's own text is returned then.
    return deciphered.empty() ? std::string(text->text()) : deciphered;
}

void AddressableLoader::LoadSprite(std::string fileKey, ContentRef asset, SpriteCallback callback) {
    LoadAsset<Sprite>(std::move(fileKey), std::move(asset), std::move(callback));
}

void AddressableLoader::LoadAudioClip(std::string fileKey, ContentRef asset, ClipCallback callback) {
    LoadAsset<AudioClip>(std::move(fileKey), std::move(asset), std::move(callback));
}

ValueRoutine<std::shared_ptr<Object>> AddressableLoader::LoadTextureRoutine(std::string fileKey,
                                                                            ContentRef asset) {
    CheckAssetLoading(fileKey);
    if (m_logEnabled) LogLoading("Loading asset " + fileKey);
    // With a reference, its result is final: a failure gives null and the file key is not tried.
    if (!asset.empty()) {
        const LoadingScope loading(m_assetLoadingCounter);
        co_return co_await LoadOnce(asset.contentId, AssetProduct::Texture2D);
    }
    fileKey = ValidateFileKey(fileKey);
    ContentSystem* content = Content();
    if (!content) co_return nullptr;
    // Without a reference, the key is looked up first, and one with no location ends in null
    // before any load starts. The count drops between the two scopes, but the routine does not
    // suspend there, so other routines cannot run in the gap.
    bool located = false;
    {
        const LoadingScope loading(m_assetLoadingCounter);
        const auto locations = content->LoadResourceLocations(fileKey);
        co_await locations;
        located = locations->status() == OperationStatus::Succeeded && !locations->result().empty();
    }
    if (!located) co_return nullptr;
    const LoadingScope loading(m_assetLoadingCounter);
    co_return co_await LoadOnce(fileKey, AssetProduct::Texture2D);
}

void AddressableLoader::LoadTexture(std::string fileKey, ContentRef asset, TextureCallback callback) {
    Deliver(
        LoadTextureRoutine(std::move(fileKey), std::move(asset)),
        [callback](const std::shared_ptr<Object>& texture) {
            // A loaded object that is not a Texture2D reaches the callback as null, just like a
            // failed load.
            if (callback) callback(std::dynamic_pointer_cast<Texture2D>(texture));
        },
        kTextureCallbackPrefix);
}

// A single-mode load (or an unload by another way) ends earlier instances: only live ones stay
// listed, so unloading by name finds the scene that is there.
void AddressableLoader::ForgetGoneScenes() {
    std::erase_if(m_loadedScenes, [](const SceneInstance& scene) { return !scene.valid(); });
}

ValueRoutine<SceneInstance> AddressableLoader::LoadSceneRoutine(ContentRef asset, LoadSceneMode mode) {
    CheckSceneLoading();
    if (m_logEnabled) LogLoading("loading scene");
    const LoadingScope loading(m_loadingSceneOp);
    ContentSystem* content = Content();
    if (!content) co_return SceneInstance{};
    const auto operation = content->LoadSceneAsync(asset.contentId, mode, true, 100);
    co_await operation;
    if (operation->status() != OperationStatus::Succeeded) {
        Debug::LogError("[Addressable] LoadScene " + asset.contentId + " failed: " +
                        ReasonOf(operation->operationException()));
        co_return SceneInstance{};
    }
    // Runs after the load, when a single-mode load has already ended the earlier scenes, and
    // before the new one is listed.
    ForgetGoneScenes();
    m_loadedScenes.push_back(operation->result());
    co_return operation->result();
}

void AddressableLoader::LoadScene(ContentRef asset, LoadSceneMode mode, SceneCallback callback) {
    Deliver(LoadSceneRoutine(std::move(asset), mode), [callback](const SceneInstance& scene) {
        if (callback) callback(scene);
    });
}

ValueRoutine<std::string> AddressableLoader::UnloadSceneRoutine(std::string sceneName) {
    CheckSceneUnloading();
    if (m_logEnabled) LogLoading("Unloading scene " + sceneName);
    const LoadingScope unloading(m_unloadingSceneOp);
    ForgetGoneScenes();
    // Finds the first match in load order, so of two live scenes with the same name the one loaded
    // earlier goes first.
    const auto it = std::find_if(m_loadedScenes.begin(), m_loadedScenes.end(),
                                 [&](const SceneInstance& scene) { return scene.name == sceneName; });
    // An unknown name is no error: the routine still returns it, so the callback hears about the
    // request either way.
    if (it == m_loadedScenes.end()) co_return sceneName;
    // Copied before the erase, which destroys the listed element. Taking it off the list before
    // the wait also keeps a second request for this name from picking the same scene, and no
    // iterator lives across the suspension.
    const SceneInstance scene = *it;
    m_loadedScenes.erase(it);
    ContentSystem* content = Content();
    if (scene.valid() && content) co_await content->UnloadSceneAsync(scene);
    co_return sceneName;
}

void AddressableLoader::UnloadScene(std::string sceneName, std::function<void(const std::string&)> callback) {
    Deliver(UnloadSceneRoutine(std::move(sceneName)), [callback](const std::string& name) {
        if (callback) callback(name);
    });
}

std::shared_ptr<Sprite> AddressableLoader::LoadSpriteByBase64(const std::string& strBase64) {
    const auto comma = strBase64.find(',');
    if (comma == std::string::npos)
        throw std::invalid_argument("LoadSpriteByBase64: the text holds no comma, so no data URL payload");
    // The payload runs from the first comma to the second, or to the end of the text. In "a,bc,d"
    // the commas stand at 1 and 4, so two characters from position 2 are taken: "bc".
    const auto end = strBase64.find(',', comma + 1);
    const std::string bytes = Base64::Decode(
        strBase64.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1));
    auto texture = std::make_shared<Texture2D>(100, 100);
    std::string error;
    if (!texture->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                            &error))
        throw std::invalid_argument("LoadSpriteByBase64: " + error);
    // Measured after LoadImage, so the sprite covers the size the decoded picture left, not the
    // 100 by 100 the texture began with.
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Sprite::Create(std::move(texture), whole, Vector2(0.5f, 0.5f));
}

// Call it after the image has received its new sprite: the sprite recorded earlier for that image
// is released and the current one takes its place. The first call for an image only records.
void AddressableLoader::TrackSprite(Image* imgComp) {
    if (!imgComp) return;
    const auto it = std::find_if(m_imageTrackers.begin(), m_imageTrackers.end(),
                                 [imgComp](const ImageTracker& tracker) { return tracker.image == imgComp; });
    if (it == m_imageTrackers.end()) {
        m_imageTrackers.push_back({Ref<Image>(imgComp), imgComp->sprite()});
        return;
    }
    Release(it->sprite.get());
    *it = {Ref<Image>(imgComp), imgComp->sprite()};
}

void AddressableLoader::Release(const Object* asset) {
    if (!asset) return;
    if (ContentSystem* content = Content()) content->Release(*asset);
}

// Handles objects from the content system and ordinary ones alike: if the system does not accept
// the object as its instance, it is destroyed directly. The tracking entry goes first, so a later
// sweep does not release it a second time.
void AddressableLoader::Destroy(GameObject* go) {
    if (!go) return;
    const auto it = std::find_if(m_releasableGameObjects.begin(), m_releasableGameObjects.end(),
                                 [go](const Releasable& r) { return r.handle->valid() && r.object == go; });
    if (it != m_releasableGameObjects.end()) m_releasableGameObjects.erase(it);
    // Asked directly and not through Content(), so a missing system logs no error here and simply
    // leads to the plain destroy.
    ContentSystem* content = ContentSystem::Current();
    if (!content || !content->ReleaseInstance(go)) Object::Destroy(go);
}

void AddressableLoader::ClearReleasableGameObjects() {
    ContentSystem* content = ContentSystem::Current();
    // Runs backwards because an erase shifts only entries already visited. With three entries i
    // takes 2, 1 and 0; with none the body never runs.
    for (std::size_t i = m_releasableGameObjects.size(); i-- > 0;) {
        Releasable& entry = m_releasableGameObjects[i];
        const bool valid = entry.handle->valid();
        // A live object with a valid handle is still in use and stays listed. A dead object has
        // its instance and handle released; an entry whose handle is invalid is merely dropped.
        if (valid && entry.object) continue;
        if (valid && content) {
            content->ReleaseInstance(entry.instanceId);
            content->Release(entry.handle);
        }
        m_releasableGameObjects.erase(m_releasableGameObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AddressableLoader::ClearSprites() {
    for (std::size_t i = m_imageTrackers.size(); i-- > 0;) {
        // The image still exists, so its sprite may be on screen and must be kept.
        if (m_imageTrackers[i].image) continue;
        Release(m_imageTrackers[i].sprite.get());
        m_imageTrackers.erase(m_imageTrackers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Unloading comes last, after the pool, the instances, the sprites and the script collector have
// each had the chance to drop references that would keep assets in use.
void AddressableLoader::ClearUnusedAssets() {
    if (GameObjectPool* pool = GameObjectPool::Instance()) pool->Clear();
    ClearReleasableGameObjects();
    ClearSprites();
    if (m_scriptCollector) m_scriptCollector();
    Resources::UnloadUnusedAssets();
}

void AddressableLoader::EnableLogging() {
    // A second call must not add another listener: its token would overwrite the first, which
    // could then no longer be removed.
    if (m_logEnabled) return;
    m_logEnabled = true;
    m_logToken =
        Debug::logMessageReceived().Add([](const std::string& message, const std::string& /*stackTrace*/,
                                           LogType) { CrashReportLog::Write(message); });
}

void AddressableLoader::DisableLogging() {
    if (!m_logEnabled) return;
    m_logEnabled = false;
    Debug::logMessageReceived().Remove(m_logToken);
}
