#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Base of the components that hold Lua references. Destroying one disposes it; the runtime
// manager's teardown disposes every one that exists, active or not, so that no Lua reference
// outlives the Lua side's end. Main thread only.
class DisposableBehaviour : public Engine::Behaviour {
    VANTLE_TYPE(DisposableBehaviour, "DisposableBehaviour")

public:
    DisposableBehaviour();
    ~DisposableBehaviour() override;

    // Releases every Lua reference the component holds.
    virtual void LuaDispose() = 0;

    void OnDestroy() override;

    // Every one that exists now (scene objects, inactive ones and templates included).
    static std::vector<Engine::Ref<DisposableBehaviour>> All();

private:
    static std::vector<DisposableBehaviour*>& Live();

    std::size_t liveIndex_;
};
