/*
 * Describes the Lua host's records and components to the engine's registries, pairing field name
 * strings with member pointers, and then links asset code to the Lua side through two hooks. One
 * hook gives pooled game objects an AssetRefContainer; the other lets the asset loader ask for a
 * Lua garbage collection. The hooks hold no state of their own and find what they need when they
 * are called.
 */
#include "shell/lua/LuaHostComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "scripting/lua/LuaEnv.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/PooledInstance.h"
#include "shell/lua/AssetRefContainer.h"
#include "shell/lua/LuaCanvasRaycastFilter.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/LuaEventTrigger.h"
#include "shell/lua/LuaManager.h"
#include "shell/lua/ReferenceContainer.h"

void RegisterLuaHostComponents() {
    using Engine::ComponentRegistry;
    using Engine::RecordRegistry;
    RecordRegistry::Register<ObjectReference>("ObjectReference")
        .Field("name", &ObjectReference::name)
        .Field("value", &ObjectReference::value);
    RecordRegistry::Register<LuaComponent::String>("LuaComponent.String")
        .Field("name", &LuaComponent::String::name)
        .Field("value", &LuaComponent::String::value);
    ComponentRegistry::Register<LuaManager>().Field("disposeLuaEnvWhenDestroy",
                                                    &LuaManager::disposeLuaEnvWhenDestroy);
    ComponentRegistry::Register<LuaComponent>()
        .Field("m_type", &LuaComponent::m_type)
        .Field("m_objectReference", &LuaComponent::m_objectReference)
        .Field("m_strings", &LuaComponent::m_strings);
    ComponentRegistry::Register<ReferenceContainer>()
        .Field("IsNeedSetValueToLua", &ReferenceContainer::IsNeedSetValueToLua)
        .Field("m_objectReference", &ReferenceContainer::m_objectReference);
    ComponentRegistry::Register<AssetRefContainer>()
        .Field("assetRef", &AssetRefContainer::assetRef)
        .Field("deadTime", &AssetRefContainer::deadTime);
    // It is registered with no fields, so the registry learns of the type alone.
    ComponentRegistry::Register<LuaEventTrigger>();
    ComponentRegistry::Register<LuaCanvasRaycastFilter>().Field("defaultValid",
                                                                &LuaCanvasRaycastFilter::defaultValid);
    // The object pool's instances tell their Lua components when they are put away or handed out.
    PooledInstance::SetFactory([](Engine::GameObject& go) { return go.AddComponent<AssetRefContainer>(); });
    // The manager is looked up at each call and not captured, because a newer manager may have
    // replaced the old one by then. With no manager, or one whose Initialize has not yet created
    // an environment, the call does nothing.
    AddressableLoader::SetScriptCollector([] {
        LuaManager* manager = LuaManager::Instance();
        if (!manager || !manager->luaEnv()) return;
        manager->luaEnv()->FullGc();
        manager->luaEnv()->Tick();
    });
}
