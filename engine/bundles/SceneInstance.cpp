/*
 * Looks the handle up among the current runtime's open scenes on each call; handle 0 gives null
 * without searching.
 */
#include "engine/bundles/SceneInstance.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

Scene* SceneInstance::scene() const {
    Runtime* runtime = Runtime::Current();
    if (!runtime || handle == 0) return nullptr;
    for (const auto& open : runtime->scenes())
        if (open->handle() == handle) return open.get();
    return nullptr;
}

}  // namespace Engine
