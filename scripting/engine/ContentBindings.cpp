/*
 * Exposes the current ContentSystem to Lua as static functions. The asynchronous ones start a
 * system operation, wrap its handle with Awaited and hand the routine to StartRoutine, whose
 * result the script waits on; Initialized and the two release functions answer at once. System()
 * is evaluated before a routine starts, so a missing content system raises an error at the call
 * itself and not later in the wait.
 */
#include "scripting/engine/ContentBindings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/ContentKey.h"
#include "engine/bundles/ContentRoutines.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Transform.h"
#include "engine/routine/StartRoutine.h"
#include "scripting/engine/RoutineBindings.h"
#include "scripting/engine/TypeArg.h"
#include "scripting/lua/ClassBinder.h"

namespace Scripting {
namespace {

using namespace Engine;

ContentSystem& System() {
    ContentSystem* system = ContentSystem::Current();
    if (!system) throw std::runtime_error("no content system runs in this process");
    return *system;
}

// typeof(CS.Engine.Sprite) -> Sprite; a GameObject or a component type stands for a prefab.
std::optional<AssetProduct> ProductOf(const std::optional<TypeArg>& type) {
    // A missing type is not an error: LoadAsset then receives no product to narrow the key by.
    if (!type || !type->cls) return std::nullopt;
    constexpr std::string_view kEngine = "Engine.";
    std::string name = type->cls->fullName;
    // "Engine.Sprite" is looked up as "Sprite"; a class outside that prefix keeps its full name.
    if (name.starts_with(kEngine)) name.erase(0, kEngine.size());
    if (const auto product = ContentKey::ProductNamed(name)) return product;
    if (name == "GameObject") return AssetProduct::Prefab;
    throw std::invalid_argument("no content asset is a " + type->cls->fullName);
}

// The handle is taken by value so that the coroutine frame owns it across the wait; a reference
// would outlive the caller's temporary. The raw pointer is wrapped in a Ref before it becomes the
// routine's result.
ValueRoutine<Ref<GameObject>> Instantiated(ContentHandle<GameObject*> operation) {
    GameObject* instance = co_await Awaited(std::move(operation));
    co_return Ref<GameObject>(instance);
}

// Unlike System(), this gives false when no content system exists, so scripts can ask at any time.
bool Initialized() {
    return ContentSystem::Current() && ContentSystem::Current()->initialized();
}

RoutineResultPtr<bool> Initialize() {
    return StartRoutine(Awaited(System().Initialize()));
}

RoutineResultPtr<std::int64_t> GetDownloadSize(std::vector<std::string> keys) {
    return StartRoutine(Awaited(System().GetDownloadSize(keys)));
}

RoutineResultPtr<bool> DownloadDependencies(std::vector<std::string> keys) {
    return StartRoutine(Awaited(System().DownloadDependencies(keys)));
}

// ProductOf also runs before the routine starts, so an unsuitable type raises at the call.
RoutineResultPtr<std::shared_ptr<Object>> LoadAssetAsync(std::string key, std::optional<TypeArg> type) {
    return StartRoutine(Awaited(System().LoadAsset(key, ProductOf(type))));
}

RoutineResultPtr<Ref<GameObject>> InstantiateAsync(std::string key, std::optional<Transform*> parent) {
    return StartRoutine(Instantiated(System().InstantiateAsync(key, parent.value_or(nullptr))));
}

// Leaving out the mode means LoadSceneMode::Single.
RoutineResultPtr<SceneInstance> LoadSceneAsync(std::string key, std::optional<LoadSceneMode> mode) {
    return StartRoutine(Awaited(System().LoadSceneAsync(key, mode.value_or(LoadSceneMode::Single))));
}

// The scene as scripts hold it (CS.Engine.Scene); raises the routine's error when it failed.
std::unique_ptr<SceneInstance> SceneOf(RoutineResult<SceneInstance>* result) {
    // Each call makes a new SceneInstance owned by the caller, so the script's object does not
    // depend on the routine result staying alive.
    return std::make_unique<SceneInstance>(result->Get());
}

RoutineResultPtr<bool> UnloadSceneAsync(SceneInstance* scene) {
    if (!scene) throw std::invalid_argument("no scene given");
    return StartRoutine(Awaited(System().UnloadSceneAsync(*scene)));
}

// A null asset gives false before System() is reached, so it raises nothing even without a content
// system. ReleaseInstance below needs a running system in every case.
bool Release(Object* asset) {
    return asset && System().Release(*asset);
}
bool ReleaseInstance(GameObject* instance) {
    return System().ReleaseInstance(instance);
}

}  // namespace

void BindContent(LuaEnv& env) {
    // Scene results get a class of their own because `result` goes through SceneOf.
    ClassBinder<RoutineResult<SceneInstance>>(env, "Engine.RoutineResultScene")
        .Base<RoutineOperation>()
        .Property<&SceneOf>("result");
    ClassBinder<ContentSystem>(env, "Engine.ContentSystem")
        .StaticProperty<&Initialized>("initialized")
        .StaticMethod<&Initialize>("Initialize")
        .StaticMethod<&GetDownloadSize>("GetDownloadSize")
        .StaticMethod<&DownloadDependencies>("DownloadDependencies")
        .StaticMethod<&LoadAssetAsync>("LoadAssetAsync")
        .StaticMethod<&InstantiateAsync>("InstantiateAsync")
        .StaticMethod<&LoadSceneAsync>("LoadSceneAsync")
        .StaticMethod<&UnloadSceneAsync>("UnloadSceneAsync")
        .StaticMethod<&Release>("Release")
        .StaticMethod<&ReleaseInstance>("ReleaseInstance");
}

}  // namespace Scripting
