#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

// The enabled colliders of one kind, by checked handles: a destroyed one drops out by itself.
template <typename T>
class ColliderSet {
public:
    void Add(T* collider) {
        if (std::find(items_.begin(), items_.end(), collider) == items_.end()) items_.emplace_back(collider);
    }
    void Remove(const T* collider) {
        std::erase_if(items_, [collider](const Ref<T>& c) { return !c || c.get() == collider; });
    }
    // Those on active objects, in the order they were enabled.
    std::vector<T*> Active() {
        std::erase_if(items_, [](const Ref<T>& c) { return !c; });
        std::vector<T*> out;
        for (const auto& c : items_) {
            if (c->isActiveAndEnabled()) out.push_back(c.get());
        }
        return out;
    }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace Engine
