#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

// Every live component of type T in the loaded scenes (the kept one too), in hierarchy order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return found;
    for (const auto& scene : runtime->scenes()) {
        for (const auto& root : scene->roots()) {
            for (T* c : root->template GetComponentsInChildren<T>(includeInactive)) {
                if (!c->isDestroyPending()) found.push_back(c);
            }
        }
    }
    return found;
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace Engine
