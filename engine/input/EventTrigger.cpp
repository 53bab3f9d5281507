/*
 * Turns each handler call the object receives into a lookup by event kind in the trigger's entry
 * list. The On... handlers hold no logic of their own: each passes its kind and the event data to
 * Raise, which invokes the matching entries in list order.
 */
#include "engine/input/EventTrigger.h"

#include "engine/input/AxisEventData.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void EventTrigger::Register() {
    // Registers the type without fields, so the entries are not described to the registry.
    ComponentRegistry::Register<EventTrigger>();
}

Event<BaseEventData&>& EventTrigger::Add(EventTriggerType kind) {
    triggers_.push_back({kind, {}});
    // The reference points into the vector, so it is valid only until the list next grows or is
    // otherwise changed; add the listeners before calling Add again.
    return triggers_.back().callback;
}

// Several entries may share a kind: with [Click, Enter, Click], a click invokes entries 0 and 2.
// The size is read again on each pass, so an entry of the same kind appended by a callback is
// raised in this same call.
void EventTrigger::Raise(EventTriggerType kind, BaseEventData& eventData) {
    // Indexes: a callback may add entries.
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i].eventID != kind) continue;
        // Invokes a copy, because a callback that adds entries can reallocate the vector and
        // destroy the stored event while it is running.
        const Event<BaseEventData&> callback = triggers_[i].callback;
        callback.Invoke(eventData);
    }
}

// Callbacks receive the data as BaseEventData; those for pointer kinds can cast it back to
// PointerEventData.
void EventTrigger::OnPointerEnter(PointerEventData& e) {
    Raise(EventTriggerType::PointerEnter, e);
}
void EventTrigger::OnPointerExit(PointerEventData& e) {
    Raise(EventTriggerType::PointerExit, e);
}
void EventTrigger::OnPointerDown(PointerEventData& e) {
    Raise(EventTriggerType::PointerDown, e);
}
void EventTrigger::OnPointerUp(PointerEventData& e) {
    Raise(EventTriggerType::PointerUp, e);
}
void EventTrigger::OnPointerClick(PointerEventData& e) {
    Raise(EventTriggerType::PointerClick, e);
}
void EventTrigger::OnInitializePotentialDrag(PointerEventData& e) {
    Raise(EventTriggerType::InitializePotentialDrag, e);
}
void EventTrigger::OnBeginDrag(PointerEventData& e) {
    Raise(EventTriggerType::BeginDrag, e);
}
void EventTrigger::OnDrag(PointerEventData& e) {
    Raise(EventTriggerType::Drag, e);
}
void EventTrigger::OnEndDrag(PointerEventData& e) {
    Raise(EventTriggerType::EndDrag, e);
}
void EventTrigger::OnDrop(PointerEventData& e) {
    Raise(EventTriggerType::Drop, e);
}
void EventTrigger::OnScroll(PointerEventData& e) {
    Raise(EventTriggerType::Scroll, e);
}
void EventTrigger::OnUpdateSelected(BaseEventData& e) {
    Raise(EventTriggerType::UpdateSelected, e);
}
void EventTrigger::OnSelect(BaseEventData& e) {
    Raise(EventTriggerType::Select, e);
}
void EventTrigger::OnDeselect(BaseEventData& e) {
    Raise(EventTriggerType::Deselect, e);
}
// The one kind whose data is an AxisEventData, so its callbacks must not cast to PointerEventData.
void EventTrigger::OnMove(AxisEventData& e) {
    Raise(EventTriggerType::Move, e);
}
void EventTrigger::OnSubmit(BaseEventData& e) {
    Raise(EventTriggerType::Submit, e);
}
void EventTrigger::OnCancel(BaseEventData& e) {
    Raise(EventTriggerType::Cancel, e);
}

}  // namespace Engine
