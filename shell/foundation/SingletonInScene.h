#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shell/foundation/SingletonLog.h"

namespace Orvane {

namespace detail {

template <typename T>
Engine::Ref<T>& SceneSlot() {
    static Engine::Ref<T> slot;
    return slot;
}

}  // namespace detail

// Registered by the scene that carries it; does not survive scene loads. A second instance
// stays, unregistered and unrenamed. Derived classes that override Awake or OnDestroy call
// these first: registration happens here.
template <typename T>
class SingletonInScene : public Engine::Behaviour {
public:
    static T* Instance() { return detail::SceneSlot<T>().get(); }

    void Awake() override {
        Engine::Ref<T>& slot = detail::SceneSlot<T>();
        if (slot) return;
        slot = static_cast<T*>(this);
        gameObject()->SetName(detail::RegisteredName(T::StaticType().shortName));
    }

    void OnDestroy() override {
        Engine::Ref<T>& slot = detail::SceneSlot<T>();
        if (slot.get() == static_cast<T*>(this)) {
            detail::LogDestroying(T::StaticType().fullName);
            slot.reset();
        }
    }
};

// Registered by the scene that carries it and kept across scene loads; a later copy loses its
// whole scene object at once, so the boot scene's managers last for the whole process.
template <typename T>
class SingletonInSceneDontDestroy : public Engine::Behaviour {
public:
    static T* Instance() { return detail::SceneSlot<T>().get(); }

    void Awake() override {
        Engine::Ref<T>& slot = detail::SceneSlot<T>();
        if (slot) {
            Engine::Object::Destroy(gameObject());
            return;
        }
        slot = static_cast<T*>(this);
        gameObject()->SetName(detail::RegisteredName(T::StaticType().shortName));
        Engine::Object::DontDestroyOnLoad(gameObject());
    }

protected:
    // True when this component lost to an earlier registered instance and is going away;
    // derived Awake handlers stop there.
    bool isDuplicate() const { return detail::SceneSlot<T>().get() != static_cast<const T*>(this); }
};

}  // namespace Orvane
