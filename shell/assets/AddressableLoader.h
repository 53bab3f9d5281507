#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ScriptableData.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/bundles/ContentKey.h"
#include "engine/bundles/ContentOperation.h"
#include "engine/bundles/SceneInstance.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/StartRoutine.h"
#include "engine/routine/ValueRoutine.h"
#include "engine/scene/ContentRef.h"
#include "engine/ui/Image.h"
#include "shell/assets/ImageTracker.h"

namespace Engine {
class ContentSystem;
class Transform;
}  // namespace Engine

// The one door through which scripts and shell load content: templates instantiated into the
// scene, scenes, texts, sprites, clips and textures. It counts loads in flight, warns when assets
// and scenes load at the same time, keeps the instance handles of what it instantiated and offers
// the clean-up calls run between screens. Static, main thread only; callbacks run inside a guard
// that logs "LuaException: " + message instead of letting an exception out.
class AddressableLoader {
public:
    using GameObjectCallback = std::function<void(Engine::GameObject*)>;
    using SceneCallback = std::function<void(const Engine::SceneInstance&)>;
    using TextCallback = std::function<void(const std::string&)>;
    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    using ClipCallback = std::function<void(std::shared_ptr<Engine::AudioClip>)>;
    using TextureCallback = std::function<void(std::shared_ptr<Engine::Texture2D>)>;

    static Engine::ValueRoutine<Engine::Ref<Engine::GameObject>> LoadPrefab(
        std::string fileKey, Engine::ContentRef asset, Engine::Ref<Engine::Transform> parent,
        Engine::Vector3 position, Engine::Quaternion rotation);
    // `releasable` is accepted for the scripts' sake and changes nothing.
    static void LoadPrefab(std::string fileKey, Engine::ContentRef asset, Engine::Transform* parent,
                           Engine::Vector3 position, Engine::Quaternion rotation, GameObjectCallback callback,
                           bool releasable = true);
    static void LoadScene(Engine::ContentRef asset, Engine::LoadSceneMode mode, SceneCallback callback);
    static void UnloadScene(std::string sceneName, std::function<void(const std::string&)> callback);

    // The asset loaded as T, trying the reference first and then the key unchanged; empty when
    // neither loads. The reference stays counted until Release.
    template <typename T>
    static Engine::ValueRoutine<std::shared_ptr<T>> LoadAsset(std::string fileKey, Engine::ContentRef asset);
    template <typename T>
    static void LoadAsset(std::string fileKey, Engine::ContentRef asset,
                          std::function<void(std::shared_ptr<T>)> callback);
    // A plain load by key: no counting, no check; the reference is not used.
    template <typename T>
    static Engine::ValueRoutine<std::shared_ptr<T>> LoadAssetAsync(std::string fileKey,
                                                                   Engine::ContentRef asset);

    static void LoadText(std::string fileKey, Engine::ContentRef asset, TextCallback callback);
    static void LoadSprite(std::string fileKey, Engine::ContentRef asset, SpriteCallback callback);
    static void LoadAudioClip(std::string fileKey, Engine::ContentRef asset, ClipCallback callback);
    static void LoadTexture(std::string fileKey, Engine::ContentRef asset, TextureCallback callback);
    // A data URL's payload (after the first comma) decoded as a PNG or JPEG. Throws
    // std::invalid_argument for a text without a comma, bad base64 or a picture that does not decode.
    static std::shared_ptr<Engine::Sprite> LoadSpriteByBase64(const std::string& strBase64);

    static void TrackSprite(Engine::Image* imgComp);
    static void Release(const Engine::Object* asset);
    static void Destroy(Engine::GameObject* go);
    static void ClearSprites();
    static void ClearReleasableGameObjects();
    static void ClearUnusedAssets();
    static void EnableLogging();
    static void DisableLogging();

    static int assetLoadingCount() { return m_assetLoadingCounter; }
    static bool isLoadingScene() { return m_loadingSceneOp > 0; }
    static bool isUnloadingScene() { return m_unloadingSceneOp > 0; }
    static bool isUnloading() { return m_isUnloading; }
    static int releasableCount() { return static_cast<int>(m_releasableGameObjects.size()); }
    static int trackedImageCount() { return static_cast<int>(m_imageTrackers.size()); }
    static const std::vector<Engine::SceneInstance>& loadedScenes() { return m_loadedScenes; }

    // What ClearUnusedAssets runs for the script side (a full collection and one tick of the Lua
    // environment); the Lua host installs it.
    static void SetScriptCollector(std::function<void()> collector) {
        m_scriptCollector = std::move(collector);
    }

    static std::string ValidateFileKey(const std::string& fileKey);

private:
    // A load whose content load did not complete at once, and the key to try after it ("": none).
    struct PendingLoad {
        Engine::ContentHandle<std::shared_ptr<Engine::Object>> handle;
        std::string nextKey;
    };
    using ObjectLoad = std::variant<std::shared_ptr<Engine::Object>, PendingLoad>;

    struct Releasable {
        Engine::ContentHandle<Engine::GameObject*> handle;
        Engine::Ref<Engine::GameObject> object;
        int instanceId = 0;
    };
    // Holds the counter up for as long as it lives, so every way out of a load gives it back.
    class LoadingScope {
    public:
        explicit LoadingScope(int& counter) : counter_(counter) { ++counter_; }
        ~LoadingScope() { --counter_; }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        int& counter_;
    };

    // The process's content system; null (with an error logged) when none runs.
    static Engine::ContentSystem* Content();
    static bool CheckAssetLoading(const std::string& info);
    static bool CheckSceneLoading();
    static bool CheckSceneUnloading();
    static bool Conflict(const std::string& message);
    static void LogLoading(const std::string& text);
    static Engine::ValueRoutine<Engine::Ref<Engine::GameObject>> Instantiate(std::string fileKey,
                                                                             std::string key);
    static Engine::ValueRoutine<std::shared_ptr<Engine::Object>> LoadObject(std::string fileKey,
                                                                            Engine::ContentRef asset,
                                                                            Engine::AssetProduct product);
    // LoadObject's steps for as long as each content load completes at once (an asset already
    // loaded, a local bundle): the result then, without a routine; otherwise the load still running.
    static ObjectLoad LoadObjectNow(const std::string& fileKey, const Engine::ContentRef& asset,
                                    Engine::AssetProduct product);
    static Engine::ValueRoutine<std::shared_ptr<Engine::Object>> FinishLoad(PendingLoad pending,
                                                                            Engine::AssetProduct product);
    static Engine::ValueRoutine<std::shared_ptr<Engine::Object>> LoadOnce(std::string key,
                                                                          Engine::AssetProduct product);
    // The content system's load of `key`; null when no content system runs.
    static Engine::ContentHandle<std::shared_ptr<Engine::Object>> StartLoad(const std::string& key,
                                                                            Engine::AssetProduct product);
    static std::shared_ptr<Engine::Object> LoadedBy(
        const Engine::ContentHandle<std::shared_ptr<Engine::Object>>& handle);
    static Engine::ValueRoutine<std::shared_ptr<Engine::Object>> LoadTextureRoutine(std::string fileKey,
                                                                                    Engine::ContentRef asset);
    static std::string TextOf(const std::string& fileKey, const std::shared_ptr<Engine::TextAsset>& text);
    static void Place(Engine::GameObject* go, Engine::Transform* parent, Engine::Vector3 position,
                      Engine::Quaternion rotation, bool hadParent);

    template <typename Fn>
    static void Guarded(const Fn& deliver, const char* prefix = "LuaException: ");
    template <typename T, typename Fn>
    static void Deliver(Engine::ValueRoutine<T> routine, Fn deliver, const char* prefix = "LuaException: ");
    template <typename T, typename Fn>
    static Engine::ValueRoutine<bool> DeliverWhenDone(Engine::ValueRoutine<T> routine, Fn deliver,
                                                      const char* prefix);
    static Engine::ValueRoutine<Engine::SceneInstance> LoadSceneRoutine(Engine::ContentRef asset,
                                                                        Engine::LoadSceneMode mode);
    static Engine::ValueRoutine<std::string> UnloadSceneRoutine(std::string sceneName);
    static void ForgetGoneScenes();
    template <typename T>
    static Engine::AssetProduct ProductOf();

    static inline int m_assetLoadingCounter = 0;
    static inline int m_loadingSceneOp = 0;
    static inline int m_unloadingSceneOp = 0;
    static inline bool m_logEnabled = false;
    static inline bool m_isUnloading = false;  // the shell never sets it
    static inline std::vector<Engine::SceneInstance> m_loadedScenes;
    static inline std::vector<Releasable> m_releasableGameObjects;
    static inline std::vector<ImageTracker> m_imageTrackers;
    static inline std::function<void()> m_scriptCollector;
    static inline Engine::Event<const std::string&, const std::string&, Engine::LogType>::Token m_logToken =
        0;
};

template <typename Fn>
void AddressableLoader::Guarded(const Fn& deliver, const char* prefix) {
    try {
        deliver();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string(prefix) + e.what());
    }
}

template <typename T, typename Fn>
void AddressableLoader::Deliver(Engine::ValueRoutine<T> routine, Fn deliver, const char* prefix) {
    Engine::StartRoutine(DeliverWhenDone<T, Fn>(std::move(routine), std::move(deliver), prefix));
}

template <typename T, typename Fn>
Engine::ValueRoutine<bool> AddressableLoader::DeliverWhenDone(Engine::ValueRoutine<T> routine, Fn deliver,
                                                              const char* prefix) {
    const T value = co_await std::move(routine);
    Guarded([&] { deliver(value); }, prefix);
    co_return true;
}

template <typename T>
Engine::AssetProduct AddressableLoader::ProductOf() {
    if constexpr (std::is_base_of_v<Engine::ScriptableData, T>) {
        return Engine::AssetProduct::Data;
    } else {
        return Engine::ContentKey::ProductNamed(T::StaticType().shortName).value();
    }
}

template <typename T>
Engine::ValueRoutine<std::shared_ptr<T>> AddressableLoader::LoadAsset(std::string fileKey,
                                                                      Engine::ContentRef asset) {
    const auto object = co_await LoadObject(std::move(fileKey), std::move(asset), ProductOf<T>());
    co_return std::dynamic_pointer_cast<T>(object);
}

// A load that completes at once is delivered here, as the routine would have delivered it before
// returning; only a load that waits starts one.
template <typename T>
void AddressableLoader::LoadAsset(std::string fileKey, Engine::ContentRef asset,
                                  std::function<void(std::shared_ptr<T>)> callback) {
    const auto deliver = [callback = std::move(callback)](const std::shared_ptr<Engine::Object>& loaded) {
        if (callback) callback(std::dynamic_pointer_cast<T>(loaded));
    };
    ObjectLoad load = LoadObjectNow(fileKey, asset, ProductOf<T>());
    if (const auto* loaded = std::get_if<std::shared_ptr<Engine::Object>>(&load)) {
        Guarded([&] { deliver(*loaded); });
        return;
    }
    Deliver(FinishLoad(std::get<PendingLoad>(std::move(load)), ProductOf<T>()), deliver);
}

template <typename T>
Engine::ValueRoutine<std::shared_ptr<T>> AddressableLoader::LoadAssetAsync(std::string fileKey,
                                                                           Engine::ContentRef asset) {
    static_cast<void>(asset);
    const auto object = co_await LoadOnce(std::move(fileKey), ProductOf<T>());
    co_return std::dynamic_pointer_cast<T>(object);
}
