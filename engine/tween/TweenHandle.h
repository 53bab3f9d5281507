#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/tween/Tween.h"

namespace Engine {

// A weak handle to a tween. The tween lives while its manager or sequence holds it: until the
// first tween step after it was killed or completed. Keep the handle, not the pointer it gives.
template <typename T = Tween>
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<T> tween) : tween_(std::move(tween)) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> TweenHandle(const TweenHandle<U>& other) : tween_(other.lock()) {}

    // The tween, or null once it is gone; valid until the next tween step.
    T* get() const { return tween_.lock().get(); }
    // The tween; std::logic_error once it is gone.
    T* operator->() const {
        T* tween = get();
        if (!tween) throw std::logic_error("TweenHandle: the tween is gone");
        return tween;
    }
    T& operator*() const { return *operator->(); }
    std::shared_ptr<T> lock() const { return tween_.lock(); }

    // Alive and not killed.
    bool isActive() const {
        const T* tween = get();
        return tween && tween->isActive();
    }
    // Kills the tween if it is still active.
    void Kill(bool complete = false) const {
        if (T* tween = get(); tween && tween->isActive()) tween->Kill(complete);
    }

  private:
    std::weak_ptr<T> tween_;
};

}  // namespace Engine
