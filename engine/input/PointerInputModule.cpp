/*
 * Keeps one event record per pointer id and refreshes it from touches or the mouse, then derives
 * hover and drag events from it. A refresh computes the delta against the stored position,
 * overwrites that position and casts a ray, so ProcessMove and ProcessDrag must run after it.
 * Records persist between frames because press, drag and hover state build up in them.
 * ClearSelection is the path that drops them all, after sending the exits.
 */
#include "engine/input/PointerInputModule.h"

#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/InputSource.h"

namespace Engine {

std::shared_ptr<PointerEventData> PointerInputModule::CreatePointerEventData(int pointerId) {
    auto data = std::make_shared<PointerEventData>(eventSystem());
    data->pointerId = pointerId;
    return data;
}

// Records are shared: the caller and the map hold the same object, so changes made by the caller
// are seen in the next frame. *created is written on every path when it is given.
std::shared_ptr<PointerEventData> PointerInputModule::GetPointerData(int id, bool create, bool* created) {
    if (created) *created = false;
    if (auto it = pointerData_.find(id); it != pointerData_.end()) return it->second;
    if (!create) return nullptr;
    auto data = CreatePointerEventData(id);
    pointerData_[id] = data;
    if (created) *created = true;
    return data;
}

std::shared_ptr<PointerEventData> PointerInputModule::GetLastPointerEventData(int pointerId) const {
    auto it = pointerData_.find(pointerId);
    return it == pointerData_.end() ? nullptr : it->second;
}

void PointerInputModule::RemovePointerData(const PointerEventData& data) {
    // Erases by the id stored in the record, which therefore has to stay the id it was created
    // with.
    pointerData_.erase(data.pointerId);
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    auto data = GetLastPointerEventData(pointerId);
    // Relies on the hover target set by earlier move processing; no ray is cast here. An unknown
    // id counts as not over anything.
    return data && data->pointerEnter();
}

std::shared_ptr<PointerEventData> PointerInputModule::GetTouchPointerEventData(const Touch& touch,
                                                                               bool& pressed,
                                                                               bool& released) {
    bool created = false;
    auto data = GetPointerData(touch.fingerId, true, &created);
    data->Reset();
    // A new record counts as a press even if the touch is already in a later phase, so a finger
    // first seen midway still starts with one.
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->position = touch.position;
    // Has to be computed before the position is overwritten: from (100, 100) to (104, 97) the
    // delta is (4, -3).
    data->delta = pressed ? Vector2() : touch.position - data->position;
    data->position = touch.position;
    data->button = InputButton::Left;
    if (touch.phase == TouchPhase::Canceled) {
        // With no hit, a following ProcessMove sees a null target and exits whatever the finger
        // was over.
        data->pointerCurrentRaycast.Clear();
    } else {
        eventSystem()->RaycastAll(*data, raycastResultCache_);
        data->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
        raycastResultCache_.clear();
    }
    return data;
}

// Copies what the mouse buttons have in common. Press, drag and click state is left out, since
// each button tracks its own.
void PointerInputModule::CopyFromTo(const PointerEventData& from, PointerEventData& to) {
    to.position = from.position;
    to.delta = from.delta;
    to.scrollDelta = from.scrollDelta;
    to.pointerCurrentRaycast = from.pointerCurrentRaycast;
    to.SetPointerEnter(from.pointerEnter());
}

FramePressState PointerInputModule::StateForMouseButton(int button) const {
    const bool pressed = input().GetMouseButtonDown(button);
    const bool released = input().GetMouseButtonUp(button);
    // Tested first, because a press and release within one frame would otherwise be reported as a
    // press alone.
    if (pressed && released) return FramePressState::PressedAndReleased;
    if (pressed) return FramePressState::Pressed;
    if (released) return FramePressState::Released;
    return FramePressState::NotChanged;
}

const PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData() {
    bool created = false;
    auto left = GetPointerData(kMouseLeftId, true, &created);
    left->Reset();
    const Vector2 position = input().mousePosition();
    // Seeds the position of a new record so that its first delta is zero instead of a jump from
    // the default position.
    if (created) left->position = position;
    left->delta = position - left->position;
    left->position = position;
    left->scrollDelta = input().mouseScrollDelta();
    left->button = InputButton::Left;
    // One ray cast serves all three buttons, as they share a position.
    eventSystem()->RaycastAll(*left, raycastResultCache_);
    left->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache_);
    raycastResultCache_.clear();

    constexpr int ids[] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    // The loop index is the button number for the input source, the InputButton value and the slot
    // in the result at once, so ids must keep the order left, right, middle.
    for (int button = 0; button < 3; ++button) {
        auto data = button == 0 ? left : GetPointerData(ids[button], true);
        if (button > 0) {
            data->Reset();
            CopyFromTo(*left, *data);
            data->button = static_cast<InputButton>(button);
        }
        // The array is a member that the next call overwrites; the reference returned is a view of
        // the latest refresh.
        mouseState_[static_cast<std::size_t>(button)] = {StateForMouseButton(button), data};
    }
    return mouseState_;
}

void PointerInputModule::ProcessMove(PointerEventData& pointer) {
    HandlePointerExitAndEnter(pointer, pointer.pointerCurrentRaycast.gameObject.get());
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPosition, Vector2 currentPosition, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) return true;
    const Vector2 d = pressPosition - currentPosition;
    // Compares squares to avoid a square root. With a threshold of 10, a move of (6, 8) gives 36 +
    // 64 = 100, which just starts the drag.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& pointer) {
    // A pointer held still sends no drag events, even in the middle of a drag.
    if (!pointer.IsPointerMoving() || !pointer.pointerDrag()) return;
    if (!pointer.dragging &&
        ShouldStartDrag(pointer.pressPosition, pointer.position,
                        static_cast<float>(eventSystem()->pixelDragThreshold()), pointer.useDragThreshold)) {
        // Begin handlers run while dragging is still false. The drag event below follows in the
        // same frame.
        ExecuteEvents::Execute(pointer.pointerDrag(), pointer, ExecuteEvents::beginDragHandler);
        pointer.dragging = true;
    }
    if (!pointer.dragging) return;
    // A drag is not a click; a press on another object than the dragged one is cancelled.
    pointer.eligibleForClick = false;
    // The pressed object gets its pointer up now and is then cleared, so a later release finds no
    // pressed object to notify. When the pressed object is itself the dragged one, the press is
    // kept.
    if (pointer.pointerPress() != pointer.pointerDrag()) {
        ExecuteEvents::Execute(pointer.pointerPress(), pointer, ExecuteEvents::pointerUpHandler);
        pointer.SetPointerPress(nullptr);
        pointer.SetRawPointerPress(nullptr);
    }
    ExecuteEvents::Execute(pointer.pointerDrag(), pointer, ExecuteEvents::dragHandler);
}

void PointerInputModule::ClearSelection() {
    // Exits are sent while the records are still in the map; clearing first would leave objects
    // believing the pointer is over them.
    for (auto& [id, data] : pointerData_) HandlePointerExitAndEnter(*data, nullptr);
    pointerData_.clear();
    if (EventSystem* system = eventSystem()) system->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

// Compares the selection with the nearest select handler at or above the hit object, so pressing a
// child of the selected object keeps the selection. Anything else clears it; selecting the new
// object is left to the caller.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointer) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    EventSystem* system = eventSystem();
    if (system && selectHandler != system->currentSelectedGameObject())
        system->SetSelectedGameObject(nullptr, &pointer);
}

}  // namespace Engine
