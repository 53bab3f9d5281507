/*
 * Supplies the boot's pool and scene steps as plain functions over the GameObjectPool singleton
 * and AddressableLoader.
 */
#include "shell/boot/AssetBootSteps.h"

#include "engine/core/Debug.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/GameObjectPool.h"
#include "shell/boot/BootServices.h"

namespace {

void InitPool() {
    if (GameObjectPool* pool = GameObjectPool::Instance()) {
        pool->Init();
    } else {
        // Logged here only; ClearPool passes over a missing pool silently, as it runs at each
        // restart.
        Engine::Debug::LogError("[Boot] the boot scene has no GameObjectPool");
    }
}

void ClearPool() {
    if (GameObjectPool* pool = GameObjectPool::Instance()) {
        pool->Clear();
        pool->recycleEnabled = false;
    }
}

void LoadScene(const Engine::ContentRef& scene, BootServices::SceneLoaded done) {
    // An invalid scene instance reaches the caller as false, so a failed load still gets an
    // answer.
    AddressableLoader::LoadScene(scene, Engine::LoadSceneMode::Single,
                                 [done = std::move(done)](const Engine::SceneInstance& loaded) { done(loaded.valid()); });
}

}  // namespace

void AssetBootSteps::InstallInto(BootServices& services) {
    if (!services.poolInit) services.poolInit = &InitPool;
    if (!services.poolClear) services.poolClear = &ClearPool;
    if (!services.loadScene) services.loadScene = &LoadScene;
}
