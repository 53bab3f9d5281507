/*
 * Declares a component that lets code attach callbacks to an object's input events without writing
 * a handler class. It implements the handler interface of each kind in the enum, so the dispatch
 * in ExecuteEvents finds it for all of them. As a consequence, an upward search for a handler
 * stops at an object with an enabled trigger, even when no entry listens to that kind, and parents
 * do not get the event.
 */
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/input/EventInterfaces.h"

namespace Engine {

// Names the kind an entry listens to. The values are explicit and do not follow the order of the
// handlers below: Drag is 5 while BeginDrag is 13. A new kind also needs an interface, a handler
// and a Raise call.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16
};

// Receives every event of its object and raises the entries listening to that kind. A
// subclass may override a handler to take the event over; the entries of that kind then only
// fire if it calls the base.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
    VANTLE_TYPE(EventTrigger, "Engine.EventTrigger")

public:
    // One kind paired with its callback event. Entries need not be unique by kind; Raise invokes
    // each match.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<BaseEventData&> callback;
    };

    static void Register();

    // Gives direct access to the live list, so entries can be changed or removed here. Changing
    // its size can invalidate references returned by Add.
    std::vector<Entry>& triggers() { return triggers_; }
    // Adds an entry for the kind and returns its callback event.
    Event<BaseEventData&>& Add(EventTriggerType kind);

    // Each override forwards to Raise with its own kind; an override in a subclass replaces that
    // forwarding.
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    // Open to subclasses, so an overriding handler can fire the entries of a kind at the point it
    // chooses.
    void Raise(EventTriggerType kind, BaseEventData& eventData);

private:
    std::vector<Entry> triggers_;
};

}  // namespace Engine
