#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace Engine {

// A weak, checked handle to an engine object. Reads as empty once the object is destroyed,
// also when a new object reuses the old one's memory.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) token_ = object->lifeToken();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or null when none was set or it has been destroyed.
    T* get() const { return token_ && token_->alive.load(std::memory_order_relaxed) ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
    LifeTokenPtr token_;
};

// The liveness test: null or destroyed objects are "empty".
inline bool IsAlive(const Object* object) { return object && object->isAlive(); }

}  // namespace Engine
