/*
 * Init takes a snapshot of the Lua components below the object, and Reinit and Cleanup send each
 * of them a function name through CallEach. Components added later are not called until Init runs
 * again.
 */
#include "shell/lua/AssetRefContainer.h"

#include "engine/core/GameObject.h"
#include "shell/lua/LuaComponent.h"

void AssetRefContainer::Init(Engine::ContentRef assetReference) {
    assetRef = std::move(assetReference);
    // Without this a second Init would list the components twice.
    m_luaComponents.clear();
    for (LuaComponent* component : gameObject()->GetComponentsInChildren<LuaComponent>(true)) {
        m_luaComponents.emplace_back(component);
    }
}

void AssetRefContainer::Reinit() {
    CallEach("ReinitFromPool");
}

void AssetRefContainer::Cleanup() {
    CallEach("OnDestroy");
}

void AssetRefContainer::CallEach(const char* funName) {
    // A copy: the Lua side may make the pool collect again while this runs.
    const std::vector<Engine::Ref<LuaComponent>> components = m_luaComponents;
    for (const Engine::Ref<LuaComponent>& ref : components) {
        // An earlier call in this loop may have destroyed a later component.
        if (LuaComponent* component = ref.get()) component->Call(funName);
    }
}
