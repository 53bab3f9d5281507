#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/LifeToken.h"

namespace Scripting {

// Base of pooled shell objects that scripts may hold. The pool calls MarkReleased when the object
// goes back; a script's handle from before then is refused instead of reaching the next user.
class Pooled {
public:
    Pooled() : life_(std::make_shared<Engine::LifeToken>()) {}
    virtual ~Pooled() { life_->alive = false; }
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;

    void MarkReleased() { ++generation_; }
    std::uint32_t poolGeneration() const { return generation_; }
    const std::uint32_t& generationRef() const { return generation_; }
    const Engine::LifeTokenPtr& poolLife() const { return life_; }

private:
    std::uint32_t generation_ = 0;
    Engine::LifeTokenPtr life_;
};

}  // namespace Scripting
