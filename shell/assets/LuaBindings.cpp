/*
 * Exposes loading, pooling, copying and web pictures to Lua. Small wrappers stand between the
 * scripts and the C++ classes: they fill in defaults for omitted arguments, turn content ids into
 * ContentRef values and start coroutines so that scripts receive a result to wait on. BindAssets
 * runs three binders, each of which registers its classes in the given LuaEnv. The quoted names
 * are what scripts call, so changing one breaks them, whereas the wrappers' own C++ names can
 * change freely.
 */
#include "shell/assets/LuaBindings.h"

#include <optional>
#include <string>

#include "engine/assets/SpriteAtlasManager.h"
#include "engine/core/Transform.h"
#include "engine/routine/StartRoutine.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/GameObjectPool.h"
#include "shell/assets/LoadUrlImage.h"
#include "shell/assets/ObjectI.h"

namespace {

using namespace Engine;
using Scripting::ClassBinder;
using OptText = std::optional<std::string>;
using OptParent = std::optional<Transform*>;

// Scripts hold a content id as plain text or nil, so the wrappers pass it through here before
// calling the loader or the pool.
ContentRef RefOf(const OptText& contentId) {
    return ContentRef{contentId.value_or("")};
}

// Calling the loader's coroutine and handing it to StartRoutine gives the script a result object
// to wait on, in place of a callback. A nil parent becomes a null reference.
RoutineResultPtr<Ref<GameObject>> LoadPrefabAwaitable(std::string fileKey, OptText asset, OptParent parent,
                                                      Vector3 position, Quaternion rotation) {
    return StartRoutine(AddressableLoader::LoadPrefab(
        fileKey, RefOf(asset), Ref<Transform>(parent.value_or(nullptr)), position, rotation));
}

// Leaving out releasable means true; a script has to pass false explicitly to get the other
// behaviour.
void LoadPrefabWithCallback(std::string fileKey, OptText asset, OptParent parent, Vector3 position,
                            Quaternion rotation, AddressableLoader::GameObjectCallback callback,
                            std::optional<bool> releasable) {
    AddressableLoader::LoadPrefab(fileKey, RefOf(asset), parent.value_or(nullptr), position, rotation,
                                  std::move(callback), releasable.value_or(true));
}

void LoadScene(OptText asset, LoadSceneMode mode,
               std::function<void(std::shared_ptr<SceneInstance>)> callback) {
    // The callback is copied into the lambda because this function's own parameter is gone once it
    // returns.
    AddressableLoader::LoadScene(RefOf(asset), mode, [callback](const SceneInstance& scene) {
        // A scene without a name is passed on as null, which is how the script recognises a failed
        // load. Otherwise it gets its own copy, since the loader lends the scene only by
        // reference.
        if (callback) callback(scene.name.empty() ? nullptr : std::make_shared<SceneInstance>(scene));
    });
}

// Like the sprite, audio and texture wrappers below, this only converts the content id; the four
// differ in the callback type and so in what the script receives.
void LoadText(std::string fileKey, OptText asset, AddressableLoader::TextCallback callback) {
    AddressableLoader::LoadText(fileKey, RefOf(asset), std::move(callback));
}
void LoadSprite(std::string fileKey, OptText asset, AddressableLoader::SpriteCallback callback) {
    AddressableLoader::LoadSprite(fileKey, RefOf(asset), std::move(callback));
}
void LoadAudioClip(std::string fileKey, OptText asset, AddressableLoader::ClipCallback callback) {
    AddressableLoader::LoadAudioClip(fileKey, RefOf(asset), std::move(callback));
}
void LoadTexture(std::string fileKey, OptText asset, AddressableLoader::TextureCallback callback) {
    AddressableLoader::LoadTexture(fileKey, RefOf(asset), std::move(callback));
}
// The parameter is the base type Object, so one script function serves the asset types derived
// from it.
void Release(Object* asset) {
    AddressableLoader::Release(asset);
}

void BindLoader(Scripting::LuaEnv& env) {
    // Two C++ functions share the script name LoadPrefab: one returns a result to wait on, the
    // other takes a callback as sixth argument and returns nothing. Functions whose parameters
    // need no conversion are bound directly.
    ClassBinder<AddressableLoader>(env, "AddressableLoader")
        .StaticMethod<&LoadPrefabAwaitable, &LoadPrefabWithCallback>("LoadPrefab")
        .StaticMethod<&LoadScene>("LoadScene")
        .StaticMethod<&AddressableLoader::UnloadScene>("UnloadScene")
        .StaticMethod<&LoadText>("LoadText")
        .StaticMethod<&LoadSprite>("LoadSprite")
        .StaticMethod<&LoadAudioClip>("LoadAudioClip")
        .StaticMethod<&LoadTexture>("LoadTexture")
        .StaticMethod<&AddressableLoader::LoadSpriteByBase64>("LoadSpriteByBase64")
        .StaticMethod<&AddressableLoader::TrackSprite>("TrackSprite")
        .StaticMethod<&Release>("Release")
        .StaticMethod<&AddressableLoader::Destroy>("Destroy")
        .StaticMethod<&AddressableLoader::ClearSprites>("ClearSprites")
        .StaticMethod<&AddressableLoader::ClearReleasableGameObjects>("ClearReleasableGameObjects")
        .StaticMethod<&AddressableLoader::ClearUnusedAssets>("ClearUnusedAssets")
        .StaticMethod<&AddressableLoader::EnableLogging>("EnableLogging")
        .StaticMethod<&AddressableLoader::DisableLogging>("DisableLogging")
        .StaticProperty<&AddressableLoader::assetLoadingCount>("assetLoadingCount")
        .StaticProperty<&AddressableLoader::isLoadingScene>("isLoadingScene")
        .StaticProperty<&AddressableLoader::isUnloadingScene>("isUnloadingScene")
        .StaticProperty<&AddressableLoader::isUnloading>("isUnloading");
}

// Wraps the inherited Instance() so that the binder gets a plain function with the exact pool
// type.
GameObjectPool* PoolInstance() {
    return GameObjectPool::Instance();
}
// The first parameter is the object on which the script calls the method. What comes back still
// hangs under the pool's inactive holder, so the script must give it a new parent.
GameObject* GetFromPool(GameObjectPool* pool, OptText assetRef) {
    return pool->GetFromPool(RefOf(assetRef));
}
// On a pool hit the routine finishes without waiting for the loader.
RoutineResultPtr<Ref<GameObject>> PoolLoadPrefab(GameObjectPool* pool, std::string fileKey, OptText assetRef,
                                                 OptParent parent, Vector3 pos) {
    return StartRoutine(
        pool->LoadPrefab(fileKey, RefOf(assetRef), Ref<Transform>(parent.value_or(nullptr)), pos), pool);
}
void PoolLoadConfig(GameObjectPool* pool, ResConfig* resConfig, OptParent parent, Vector3 pos,
                    std::function<void(GameObject*)> callback) {
    // The pool takes the entry by reference, so nil has to be refused before the pointer is
    // dereferenced.
    if (!resConfig) throw std::invalid_argument("no resource entry given");
    pool->LoadPrefab(*resConfig, parent.value_or(nullptr), pos, std::move(callback));
}

void BindPool(Scripting::LuaEnv& env) {
    // The two LoadPrefab forms differ in their first script argument, a file key or a whole
    // ResConfig. Timed release stays off until m_cleanupTimeStep is set above its default of 0,
    // which scripts can do through the field bound here.
    ClassBinder<GameObjectPool>(env, "GameObjectPool")
        .Base<Behaviour>()
        .StaticProperty<&PoolInstance>("Instance")
        .Method<&GameObjectPool::Init>("Init")
        .Method<&GetFromPool>("GetFromPool")
        .Method<&PoolLoadPrefab, &PoolLoadConfig>("LoadPrefab")
        .Method<&GameObjectPool::Recycle>("Recycle")
        .Method<&GameObjectPool::Clear>("Clear")
        .Field<&GameObjectPool::recycleEnabled>("recycleEnabled")
        .Field<&GameObjectPool::m_cleanupTimeStep>("m_cleanupTimeStep");
    // Instantiate is overloaded, so each cast picks one version; its bare address would be
    // ambiguous as a template argument. The version without a parent also logs the copy's name.
    ClassBinder<ObjectI>(env, "ObjectI")
        .StaticMethod<static_cast<GameObject* (*)(Object*)>(&ObjectI::Instantiate),
                      static_cast<GameObject* (*)(Object*, Transform*)>(&ObjectI::Instantiate)>("Instantiate")
        .StaticMethod<&ObjectI::OnRestartGame>("OnRestartGame");
}

LoadUrlImage* UrlImageInstance() {
    return LoadUrlImage::Instance();
}
// Without bSave2Local the loader neither looks for a copy on disk nor asks for one to be written.
void LoadUrlSprite(LoadUrlImage* loader, std::string url, DownInfo::Callback callback,
                   std::optional<bool> bSave2Local, OptText defFileKey,
                   LoadUrlImage::SpriteCallback defCallback) {
    loader->LoadSprite(url, std::move(callback), bSave2Local.value_or(false), defFileKey.value_or(""),
                       std::move(defCallback));
}

void GetAtlasSprite(std::string tag, std::string spriteName, SpriteAtlasManager::SpriteCallback callback) {
    SpriteAtlasManager::GetSprite(tag, spriteName, std::move(callback));
}

void BindPictures(Scripting::LuaEnv& env) {
    ClassBinder<LoadUrlImage>(env, "LoadUrlImage")
        .Base<Behaviour>()
        .StaticProperty<&UrlImageInstance>("Instance")
        .Method<&LoadUrlSprite>("LoadSprite");
    // Unlike the other classes bound here, this one carries the "Engine." prefix in its script
    // name.
    ClassBinder<SpriteAtlasManager>(env, "Engine.SpriteAtlasManager")
        .StaticMethod<&GetAtlasSprite>("GetSprite");
}

}  // namespace

void BindAssets(Scripting::LuaEnv& env) {
    BindLoader(env);
    BindPool(env);
    BindPictures(env);
}
