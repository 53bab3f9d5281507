/*
 * Runs the asset component registrations inside the initialiser of a function-local static, so the
 * first call does the work and later calls find it already done.
 */
#include "shell/assets/AssetComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "shell/assets/AddressableLoadRoot.h"
#include "shell/assets/GameObjectPool.h"
#include "shell/assets/LoadUrlImage.h"
#include "shell/assets/SpriteAtlasLoader.h"

void RegisterAssetComponents() {
    static const bool registered = [] {
        GameObjectPool::Register();
        SpriteAtlasLoader::Register();
        Engine::ComponentRegistry::Register<AddressableLoadRoot>();
        Engine::ComponentRegistry::Register<LoadUrlImage>();
        return true;
    }();
    (void)registered;
}
