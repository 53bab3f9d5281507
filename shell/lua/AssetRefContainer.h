#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/ContentRef.h"

class LuaComponent;

// Lets the object pool tell the Lua components of a pooled instance that they were handed out
// again (ReinitFromPool) or put away (OnDestroy).
class AssetRefContainer final : public Engine::Behaviour {
    VANTLE_TYPE(AssetRefContainer, "AssetRefContainer")

public:
    // The content reference of the template this object was made from.
    Engine::ContentRef assetRef;
    // Seconds; kept for the pool and the scripts.
    float deadTime = 0;

    // Stores the reference and collects every Lua component of the object and its descendants,
    // inactive ones included.
    void Init(Engine::ContentRef assetReference);
    // Call("ReinitFromPool") on each collected component.
    void Reinit();
    // Call("OnDestroy") on each collected component.
    void Cleanup();

    const std::vector<Engine::Ref<LuaComponent>>& luaComponents() const { return m_luaComponents; }

private:
    void CallEach(const char* funName);

    std::vector<Engine::Ref<LuaComponent>> m_luaComponents;
};
