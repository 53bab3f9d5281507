/*
 * Gives scripts access to loaded scenes and to loading and unloading. What Lua sees as
 * Engine.Scene is a SceneInstance, a small record of name and handle number, not the engine's
 * Scene. Look-ups wrap the scene they find in such a record, and later calls resolve it back to
 * the live scene each time. Members that need the live scene go through Require and throw once it
 * is gone, while the name, the handle and the two state checks still answer.
 */
#include "scripting/engine/SceneBindings.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/bundles/SceneInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scripting/lua/ClassBinder.h"

namespace Scripting {
namespace {

using namespace Engine;

// Scripts hold scenes by handle: a Scene* could outlive its scene.
std::unique_ptr<SceneInstance> HandleOf(const Scene* scene) {
    // A look-up that finds no scene gives a null pointer instead of a handle to nothing.
    if (!scene) return nullptr;
    return std::make_unique<SceneInstance>(SceneInstance{scene->name(), scene->handle()});
}

// Covers two cases with one error: a null instance, and a handle whose scene no longer resolves.
// Callers can therefore use the result without a check.
Scene* Require(SceneInstance* instance) {
    Scene* scene = instance ? instance->scene() : nullptr;
    if (!scene) throw std::runtime_error("the scene is not loaded");
    return scene;
}

// Reads the copy made when the handle was created, so it works after the scene is unloaded.
std::string NameOf(SceneInstance* s) {
    return s->name;
}
int HandleNumber(SceneInstance* s) {
    return s->handle;
}
bool IsValid(SceneInstance* s) {
    return s->valid();
}
// The null test comes first, so an unloaded scene reads as false here, where rootCount would
// throw.
bool IsLoaded(SceneInstance* s) {
    return s->scene() && s->scene()->isLoaded();
}
int RootCount(SceneInstance* s) {
    return Require(s)->rootCount();
}
std::vector<GameObject*> Roots(SceneInstance* s) {
    return Require(s)->GetRootGameObjects();
}

std::unique_ptr<SceneInstance> ActiveScene() {
    return HandleOf(SceneManager::GetActiveScene());
}
std::unique_ptr<SceneInstance> SceneAt(int index) {
    return HandleOf(SceneManager::GetSceneAt(index));
}
std::unique_ptr<SceneInstance> SceneByName(std::string name) {
    return HandleOf(SceneManager::GetSceneByName(name));
}
bool SetActive(SceneInstance* s) {
    return SceneManager::SetActiveScene(Require(s));
}
// Without a mode the load is Single; a script has to pass Additive explicitly.
void Load(std::string name, std::optional<LoadSceneMode> mode) {
    SceneManager::LoadScene(std::move(name), mode.value_or(LoadSceneMode::Single));
}
std::shared_ptr<AsyncOperation> LoadAsync(std::string name, std::optional<LoadSceneMode> mode) {
    return SceneManager::LoadSceneAsync(std::move(name), mode.value_or(LoadSceneMode::Single));
}
std::shared_ptr<AsyncOperation> UnloadAsync(SceneInstance* s) {
    return SceneManager::UnloadSceneAsync(Require(s));
}

}  // namespace

void BindScenes(LuaEnv& env) {
    // These numbers are written by hand and have to stay in step with the C++ enum that Load and
    // LoadAsync take.
    EnumBinder(env, "Engine.LoadSceneMode").Value("Single", 0).Value("Additive", 1);
    ClassBinder<SceneInstance>(env, "Engine.Scene")
        .Property<&NameOf>("name")
        .Property<&HandleNumber>("handle")
        .Property<&IsLoaded>("isLoaded")
        .Property<&RootCount>("rootCount")
        .Method<&IsValid>("IsValid")
        .Method<&Roots>("GetRootGameObjects");
    ClassBinder<SceneManager>(env, "Engine.SceneManager")
        .StaticProperty<&SceneManager::sceneCount>("sceneCount")
        .StaticMethod<&ActiveScene>("GetActiveScene")
        .StaticMethod<&SetActive>("SetActiveScene")
        .StaticMethod<&SceneAt>("GetSceneAt")
        .StaticMethod<&SceneByName>("GetSceneByName")
        .StaticMethod<&Load>("LoadScene")
        .StaticMethod<&LoadAsync>("LoadSceneAsync")
        .StaticMethod<&UnloadAsync>("UnloadSceneAsync");
}

}  // namespace Scripting
