#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/AxisEventData.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/PointerEventData.h"

namespace Engine::ExecuteEvents {

// How one kind of event reaches a handler of its interface.
template <typename Handler>
using EventFunction = void (*)(Handler&, BaseEventData&);

// The handlers of a kind on one object: its components implementing the interface, behaviours
// only while active and enabled.
template <typename Handler>
std::vector<Ref<Component>> HandlersOn(const GameObject* go) {
    std::vector<Ref<Component>> found;
    if (!IsAlive(go)) return found;
    for (const auto& c : go->components()) {
        if (!c->isAlive() || !dynamic_cast<Handler*>(c.get())) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        found.emplace_back(c.get());
    }
    return found;
}

template <typename Handler>
bool CanHandle(const GameObject* go) {
    return !HandlersOn<Handler>(go).empty();
}

// Sends the event to every handler on target; an exception escaping a handler is logged and
// the others still run. True when there was a handler.
template <typename Handler>
bool Execute(GameObject* target, BaseEventData& data, EventFunction<Handler> function) {
    Runtime::CallScope scope;
    const std::vector<Ref<Component>> handlers = HandlersOn<Handler>(target);
    for (const Ref<Component>& ref : handlers) {
        if (auto* handler = dynamic_cast<Handler*>(ref.get()))
            Runtime::Invoke([&] { function(*handler, data); });
    }
    return !handlers.empty();
}

// The first object from go up its parents that has a handler of this kind.
template <typename Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* at = IsAlive(go) ? go : nullptr; at; at = at->parent()) {
        if (CanHandle<Handler>(at)) return at;
    }
    return nullptr;
}

// Sends the event to the first object from root upwards that handles it; returns that object.
template <typename Handler>
// Null when a handler destroyed that object.
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventFunction<Handler> function) {
    Runtime::CallScope scope;
    const Ref<GameObject> handler = GetEventHandler<Handler>(root);
    if (handler) Execute<Handler>(handler.get(), data, function);
    return handler.get();
}

inline PointerEventData& AsPointer(BaseEventData& data) {
    return static_cast<PointerEventData&>(data);
}

inline void pointerEnterHandler(IPointerEnterHandler& h, BaseEventData& d) {
    h.OnPointerEnter(AsPointer(d));
}
inline void pointerExitHandler(IPointerExitHandler& h, BaseEventData& d) {
    h.OnPointerExit(AsPointer(d));
}
inline void pointerDownHandler(IPointerDownHandler& h, BaseEventData& d) {
    h.OnPointerDown(AsPointer(d));
}
inline void pointerUpHandler(IPointerUpHandler& h, BaseEventData& d) {
    h.OnPointerUp(AsPointer(d));
}
inline void pointerClickHandler(IPointerClickHandler& h, BaseEventData& d) {
    h.OnPointerClick(AsPointer(d));
}
inline void initializePotentialDrag(IInitializePotentialDragHandler& h, BaseEventData& d) {
    h.OnInitializePotentialDrag(AsPointer(d));
}
inline void beginDragHandler(IBeginDragHandler& h, BaseEventData& d) {
    h.OnBeginDrag(AsPointer(d));
}
inline void dragHandler(IDragHandler& h, BaseEventData& d) {
    h.OnDrag(AsPointer(d));
}
inline void endDragHandler(IEndDragHandler& h, BaseEventData& d) {
    h.OnEndDrag(AsPointer(d));
}
inline void dropHandler(IDropHandler& h, BaseEventData& d) {
    h.OnDrop(AsPointer(d));
}
inline void scrollHandler(IScrollHandler& h, BaseEventData& d) {
    h.OnScroll(AsPointer(d));
}
inline void updateSelectedHandler(IUpdateSelectedHandler& h, BaseEventData& d) {
    h.OnUpdateSelected(d);
}
inline void selectHandler(ISelectHandler& h, BaseEventData& d) {
    h.OnSelect(d);
}
inline void deselectHandler(IDeselectHandler& h, BaseEventData& d) {
    h.OnDeselect(d);
}
inline void moveHandler(IMoveHandler& h, BaseEventData& d) {
    h.OnMove(static_cast<AxisEventData&>(d));
}
inline void submitHandler(ISubmitHandler& h, BaseEventData& d) {
    h.OnSubmit(d);
}
inline void cancelHandler(ICancelHandler& h, BaseEventData& d) {
    h.OnCancel(d);
}

}  // namespace Engine::ExecuteEvents
