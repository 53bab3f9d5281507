#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/ContentRef.h"
#include "shell/assets/PooledInstance.h"

class LuaComponent;

// Lets the object pool tell the Lua components of a pooled instance that they were handed out
// again (ReinitFromPool) or put away (OnDestroy).
class AssetRefContainer final : public PooledInstance {
    VANTLE_TYPE(AssetRefContainer, "AssetRefContainer")

public:
    // Stores the reference and collects every Lua component of the object and its descendants,
    // inactive ones included.
    void Init(Engine::ContentRef assetReference) override;
    // Call("ReinitFromPool") on each collected component.
    void Reinit() override;
    // Call("OnDestroy") on each collected component.
    void Cleanup() override;

    const std::vector<Engine::Ref<LuaComponent>>& luaComponents() const { return m_luaComponents; }

private:
    void CallEach(const char* funName);

    std::vector<Engine::Ref<LuaComponent>> m_luaComponents;
};
