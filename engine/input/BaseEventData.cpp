/*
 * Reaches the event system through a handle that is looked up on every call. When it yields null,
 * the getters return null and a selection request is dropped.
 */
#include "engine/input/BaseEventData.h"

#include "engine/input/EventSystem.h"

namespace Engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

BaseInputModule* BaseEventData::currentInputModule() const {
    EventSystem* system = eventSystem_.get();
    return system ? system->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    EventSystem* system = eventSystem_.get();
    return system ? system->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* selected) {
    // The event itself goes along with the request to the event system.
    if (EventSystem* system = eventSystem_.get()) system->SetSelectedGameObject(selected, this);
}

}  // namespace Engine
