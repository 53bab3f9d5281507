/*
 * Stores each behaviour's index in the list inside the behaviour itself, so Remove needs no
 * search.
 */
#include "engine/core/HookList.h"

namespace Engine {

void HookList::Add(Behaviour* behaviour) {
    behaviour->hookSlots_[hook_] = static_cast<int>(items_.size());
    items_.push_back(behaviour);
}

void HookList::Remove(Behaviour* behaviour) {
    int& slot = behaviour->hookSlots_[hook_];
    if (slot < 0) return;
    items_[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++holes_;
    if (walking_ == 0) Compact();
}

void HookList::Compact() {
    std::size_t out = 0;
    for (Behaviour* b : items_) {
        if (!b) continue;
        // With A, a hole and C, C moves from slot 2 to 1, so its stored slot must follow.
        b->hookSlots_[hook_] = static_cast<int>(out);
        items_[out++] = b;
    }
    items_.resize(out);
    holes_ = 0;
}

}  // namespace Engine
