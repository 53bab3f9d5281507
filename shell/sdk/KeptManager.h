#pragma once

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace NimboSDK {

// An SDK manager component on a scene object of its own, kept across scene loads. A scene may
// carry it (the first one registers, a later copy loses its object); otherwise the first read of
// Instance makes the object, named T::kObjectName. Either way that first read runs T::Init once.
// Main thread only.
template <typename T>
class KeptManager : public Engine::Behaviour {
public:
    static T* Instance() {
        Engine::Ref<T>& slot = Slot();
        if (!slot) {
            Engine::GameObject* go = Engine::GameObject::Create(T::kObjectName);
            Engine::Object::DontDestroyOnLoad(go);
            slot = go->template AddComponent<T>();
        }
        T* manager = slot.get();
        if (manager == nullptr) throw std::logic_error("the manager's object lost its component at once");
        if (!manager->initialised_) {
            manager->initialised_ = true;
            manager->Init();
        }
        return manager;
    }

    // True when a live manager is registered; never creates one.
    static bool exists() { return static_cast<bool>(Slot()); }

    void Awake() override {
        Engine::Ref<T>& slot = Slot();
        if (slot && slot.get() != static_cast<T*>(this)) {
            Engine::Object::Destroy(gameObject());
            return;
        }
        slot = static_cast<T*>(this);
        Engine::Object::DontDestroyOnLoad(gameObject());
    }

private:
    static Engine::Ref<T>& Slot() {
        static Engine::Ref<T> slot;
        return slot;
    }

    bool initialised_ = false;
};

}  // namespace NimboSDK
