#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {

// The behaviours that override one frame hook. Removal during a walk leaves a hole that the
// walk skips; holes are closed after the walk, so a walk never sees a list change under it.
class HookList {
public:
    explicit HookList(FrameHook hook) : hook_(static_cast<int>(hook)) {}

    void Add(Behaviour* behaviour);
    void Remove(Behaviour* behaviour);
    std::size_t size() const { return items_.size() - holes_; }

    template <typename F>
    void ForEach(F&& call) {
        ++walking_;
        const std::size_t count = items_.size();  // behaviours added during the walk wait for the next one
        for (std::size_t i = 0; i < count; ++i) {
            if (Behaviour* b = items_[i]) call(b);
        }
        --walking_;
        if (walking_ == 0 && holes_ > 0) Compact();
    }

private:
    void Compact();

    int hook_;
    std::vector<Behaviour*> items_;
    std::size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace Engine
