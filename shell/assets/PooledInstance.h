#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ContentRef.h"

// What the object pool keeps on each instance it hands out: the template's content reference and
// when the instance was returned. The Lua host's AssetRefContainer derives from it to tell the
// instance's Lua components that they were put away or handed out again; without a Lua host the
// plain one is used.
class PooledInstance : public Engine::Behaviour {
    VANTLE_TYPE(PooledInstance, "PooledInstance")

public:
    using Factory = std::function<PooledInstance*(Engine::GameObject&)>;

    // The content reference of the template this object was made from.
    Engine::ContentRef assetRef;
    // Level time (seconds since the scene loaded) at which the object was returned to the pool.
    float deadTime = 0;

    virtual void Init(Engine::ContentRef assetReference) { assetRef = std::move(assetReference); }
    // The object is handed out again.
    virtual void Reinit() {}
    // The object is put away.
    virtual void Cleanup() {}

    // Adds the container the installed factory makes (the Lua host's), else a plain one.
    static PooledInstance* AddTo(Engine::GameObject& go);
    static void SetFactory(Factory factory);

private:
    static Factory& factory();
};
