/*
 * Static front for the current Runtime, holding no state of its own. Each call looks the Runtime
 * up again through Require() and forwards to it, so it fails with std::logic_error when no engine
 * is running.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include "engine/core/Scene.h"

namespace Engine {

Runtime& SceneManager::Require() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("SceneManager needs a running engine");
    return *runtime;
}

Scene* SceneManager::GetActiveScene() { return Require().activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) { return Require().SetActiveScene(scene); }

int SceneManager::sceneCount() { return static_cast<int>(Require().scenes().size()); }

// An index outside 0..sceneCount()-1 gives null. The pointer is borrowed from the runtime's list.
Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = Require().scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)].get();
}

// When several scenes share the name, the first in scenes() order wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : Require().scenes()) {
        if (scene->name() == name) return scene.get();
    }
    return nullptr;
}

// Makes the same request as LoadSceneAsync and drops the returned operation.
void SceneManager::LoadScene(std::string name, LoadSceneMode mode) { Require().LoadScene(std::move(name), mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    return Require().LoadScene(std::move(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) { return Require().UnloadScene(scene); }

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Require().sceneLoaded(); }

}  // namespace Engine
