#pragma once

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shell/foundation/SingletonLog.h"

namespace Orvane {

namespace detail {

// The lazily created component singletons: the first reader of Instance finds an active T in
// the loaded scenes or makes one on a new "[T]" object; Keep marks that object as kept.
template <typename T, bool Keep>
struct LazyComponentSlot {
    static Engine::Ref<T>& Slot() {
        static Engine::Ref<T> slot;
        return slot;
    }

    static T* Get() {
        if (!Engine::Application::isPlaying()) return nullptr;
        Engine::Ref<T>& slot = Slot();
        if (!slot) slot = Engine::FindObjectOfType<T>();
        if (!slot) {
            LogCreating(T::StaticType().fullName);
            Engine::GameObject* go = Engine::GameObject::Create(RegisteredName(T::StaticType().shortName));
            slot = go->AddComponent<T>();
            if constexpr (Keep) Engine::Object::DontDestroyOnLoad(go);
        }
        return slot.get();
    }
};

}  // namespace detail

// Found or created on first read; does not survive scene loads. Derived classes that override
// OnDestroy call this one first.
template <typename T>
class SingletonMono : public Engine::Behaviour {
public:
    static T* Instance() { return Slot::Get(); }
    // True when a live instance is registered; never searches or creates.
    static bool exists() { return static_cast<bool>(Slot::Slot()); }

    void OnDestroy() override {
        if (Slot::Slot().get() == static_cast<T*>(this)) {
            detail::LogDestroying(T::StaticType().fullName);
            Slot::Slot().reset();
        }
    }

private:
    using Slot = detail::LazyComponentSlot<T, false>;
};

// Found or created on first read; a created one survives scene loads. Its slot is never
// cleared: once its object is gone the slot reads empty and the next read registers anew.
template <typename T>
class SingletonMonoDontDestroy : public Engine::Behaviour {
public:
    static T* Instance() { return detail::LazyComponentSlot<T, true>::Get(); }
};

}  // namespace Orvane
