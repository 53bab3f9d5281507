#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

class BaseInputModule;
class EventSystem;

// What every event carries: its event system, and whether a handler used it up.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem);
    virtual ~BaseEventData() = default;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    virtual void Reset() { used_ = false; }

    EventSystem* eventSystem() const { return eventSystem_.get(); }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* selected);

private:
    Ref<EventSystem> eventSystem_;
    bool used_ = false;
};

}  // namespace Engine
