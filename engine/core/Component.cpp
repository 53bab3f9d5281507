/*
 * Answers a component's questions through its owning object and sends its destruction to the
 * running Runtime, at once or queued.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::RequestDestroy(bool immediate) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    if (immediate) {
        runtime->DestroyComponentNow(this);
        return;
    }
    // Marked before queueing, so code running before the queue is handled already sees the
    // component as pending.
    SetDestroyPending();
    runtime->QueueDestroy(this);
}

}  // namespace Engine
