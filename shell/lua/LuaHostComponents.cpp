#include "shell/lua/LuaHostComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "shell/lua/AssetRefContainer.h"
#include "shell/lua/LuaCanvasRaycastFilter.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/LuaEventTrigger.h"
#include "shell/lua/LuaManager.h"
#include "shell/lua/ReferenceContainer.h"

void RegisterLuaHostComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<LuaManager>().Field("disposeLuaEnvWhenDestroy",
                                                    &LuaManager::disposeLuaEnvWhenDestroy);
    ComponentRegistry::Register<LuaComponent>().Field("m_type", &LuaComponent::m_type);
    ComponentRegistry::Register<ReferenceContainer>().Field("IsNeedSetValueToLua",
                                                            &ReferenceContainer::IsNeedSetValueToLua);
    ComponentRegistry::Register<AssetRefContainer>()
        .Field("assetRef", &AssetRefContainer::assetRef)
        .Field("deadTime", &AssetRefContainer::deadTime);
    ComponentRegistry::Register<LuaEventTrigger>();
    ComponentRegistry::Register<LuaCanvasRaycastFilter>().Field("defaultValid",
                                                                &LuaCanvasRaycastFilter::defaultValid);
}
