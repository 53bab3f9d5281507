/*
 * Turns polled input into pointer, navigation and selection events. UpdateModule samples the mouse
 * position, and Process then sends the frame's events; touch and mouse share PressPointer and
 * ReleasePointer and differ in how they enter and exit objects. The press, drag and click state
 * lives in the PointerEventData record, so a release depends on what the matching press stored
 * there. inputPointerEvent_ remembers the last pressed or released record so that losing focus can
 * end a drag. Handlers run in the middle of these steps and may destroy objects, which is why
 * targets are held in Ref and read again.
 */
#include "engine/input/StandaloneInputModule.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/InputSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {
namespace {

// Compares the squared length, so a vector shorter than about 1e-6 counts as zero without a square
// root.
bool Zero(Vector2 v) {
    return v.x * v.x + v.y * v.y < 1e-12f;
}

}  // namespace

void StandaloneInputModule::Register() {
    ComponentRegistry::Register<StandaloneInputModule>()
        .Field("horizontalAxis", &StandaloneInputModule::horizontalAxis_)
        .Field("verticalAxis", &StandaloneInputModule::verticalAxis_)
        .Field("submitButton", &StandaloneInputModule::submitButton_)
        .Field("cancelButton", &StandaloneInputModule::cancelButton_)
        .Field("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond_)
        .Field("repeatDelay", &StandaloneInputModule::repeatDelay_)
        .Field("forceModuleActive", &StandaloneInputModule::forceModuleActive_);
}

void StandaloneInputModule::UpdateModule() {
    EventSystem* system = eventSystem();
    if (system && !system->isFocused() && ShouldIgnoreEventsOnNoFocus()) {
        // Without focus Process returns early, so a drag in progress is ended here; otherwise its
        // handler would get no end-drag while focus is away.
        if (inputPointerEvent_ && inputPointerEvent_->pointerDrag() && inputPointerEvent_->dragging) {
            ReleaseMouse(*inputPointerEvent_, inputPointerEvent_->pointerCurrentRaycast.gameObject.get());
        }
        // Must follow ReleaseMouse, which stores a pointer record in this field again.
        inputPointerEvent_.reset();
        return;
    }
    // The old position is saved before sampling, because ShouldActivateModule detects mouse motion
    // from the difference of the two.
    lastMousePosition_ = mousePosition_;
    mousePosition_ = input().mousePosition();
}

bool StandaloneInputModule::IsModuleSupported() const {
    return forceModuleActive_ || input().mousePresent() || input().touchSupported();
}

bool StandaloneInputModule::ShouldActivateModule() const {
    // The base class can veto activation; after that, any single sign of input or the force flag
    // is enough.
    if (!PointerInputModule::ShouldActivateModule()) return false;
    const InputSource& in = input();
    return forceModuleActive_ || in.GetButtonDown(submitButton_) || in.GetButtonDown(cancelButton_) ||
           in.GetAxisRaw(horizontalAxis_) != 0 || in.GetAxisRaw(verticalAxis_) != 0 ||
           !Zero(mousePosition_ - lastMousePosition_) || in.GetMouseButtonDown(0) || in.touchCount() > 0;
}

void StandaloneInputModule::ActivateModule() {
    EventSystem* system = eventSystem();
    if (system && !system->isFocused() && ShouldIgnoreEventsOnNoFocus()) return;
    // Both positions start equal, so movement made while the module was inactive does not count as
    // motion.
    mousePosition_ = lastMousePosition_ = input().mousePosition();
    if (!system) return;
    // An existing selection is kept; the event system's first selected object is only the
    // fallback.
    GameObject* toSelect = system->currentSelectedGameObject();
    if (!toSelect) toSelect = system->firstSelectedGameObject();
    system->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() {
    ClearSelection();
}

void StandaloneInputModule::Process() {
    Runtime::CallScope scope;  // handlers may destroy this module's object too
    EventSystem* system = eventSystem();
    if (!system || (!system->isFocused() && ShouldIgnoreEventsOnNoFocus())) return;
    // If the selection uses the update event, move and submit are both skipped this frame. A used
    // move likewise skips submit and cancel. Pointer events are sent either way and do not affect
    // this flag.
    bool used = SendUpdateEventToSelectedObject();
    if (!ProcessTouchEvents() && input().mousePresent()) ProcessMouseEvent();
    if (system->sendNavigationEvents()) {
        if (!used) used = SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
}

bool StandaloneInputModule::ProcessTouchEvents() {
    const InputSource& in = input();
    const int count = in.touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = in.GetTouch(i);
        // Indirect touches send no pointer events, but they still count in the return value, so
        // the mouse is skipped even when every touch is indirect.
        if (touch.type == TouchType::Indirect) continue;
        bool pressed = false;
        bool released = false;
        auto pointer = GetTouchPointerEventData(touch, pressed, released);
        // A touch that begins and ends within one frame has both flags set and gets its full press
        // and release here. A released touch then drops its record instead of moving or dragging.
        ProcessTouchPress(*pointer, pressed, released);
        if (released) {
            RemovePointerData(*pointer);
        } else {
            ProcessMove(*pointer);
            ProcessDrag(*pointer);
        }
        PointerProcessed(*pointer, pressed, released);
    }
    return count > 0;
}

// Handlers may destroy the object under the pointer (or this module's): every object is read
// back through a handle after a handler ran.
void StandaloneInputModule::PressPointer(PointerEventData& pointer, GameObject* overGo) {
    // Resets the record for a new press, then picks the targets. Pointer-down goes out before the
    // drag target is stored, so the down handler runs before the potential drag is announced.
    const Ref<GameObject> over(overGo);
    pointer.eligibleForClick = true;
    pointer.delta = {};
    pointer.dragging = false;
    pointer.useDragThreshold = true;
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    DeselectIfSelectionChanged(over.get(), pointer);

    GameObject* newPressed =
        ExecuteEvents::ExecuteHierarchy(over.get(), pointer, ExecuteEvents::pointerDownHandler);
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    if (!newPressed) newPressed = newClick;

    const double now = Time::unscaledTime();
    // The window runs from the previous press, not the first, since clickTime is renewed on each
    // one. Presses on one target at 1.0, 1.2 and 1.4 s count 1, 2, 3; with the third at 1.6 s the
    // gap is 0.4 s and the count returns to 1.
    if (newPressed && newPressed == pointer.lastPress() && now - pointer.clickTime < kMultiClickSeconds) {
        ++pointer.clickCount;
    } else {
        pointer.clickCount = 1;
    }
    pointer.clickTime = now;
    pointer.SetPointerPress(newPressed);
    pointer.SetRawPointerPress(over.get());
    pointer.SetPointerClick(newClick);
    pointer.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over.get()));
    if (GameObject* drag = pointer.pointerDrag()) {
        ExecuteEvents::Execute(drag, pointer, ExecuteEvents::initializePotentialDrag);
    }
}

void StandaloneInputModule::ReleasePointer(PointerEventData& pointer, GameObject* overGo) {
    // The order matters to handlers: up, click and drop still see the press fields, while end-drag
    // runs after those are cleared but with the drag target and dragging flag still set.
    const Ref<GameObject> over(overGo);
    ExecuteEvents::Execute(pointer.pointerPress(), pointer, ExecuteEvents::pointerUpHandler);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    // The press target is read again after pointer-up, whose handler may have destroyed it. The
    // null test keeps a missing target from matching a missing click handler.
    if (pointer.pointerPress() && pointer.pointerPress() == clickHandler && pointer.eligibleForClick) {
        ExecuteEvents::Execute(pointer.pointerPress(), pointer, ExecuteEvents::pointerClickHandler);
    }
    if (pointer.pointerDrag() && pointer.dragging) {
        ExecuteEvents::ExecuteHierarchy(over.get(), pointer, ExecuteEvents::dropHandler);
    }
    pointer.eligibleForClick = false;
    pointer.SetPointerPress(nullptr);
    pointer.SetRawPointerPress(nullptr);
    pointer.SetPointerClick(nullptr);
    if (pointer.pointerDrag() && pointer.dragging) {
        ExecuteEvents::Execute(pointer.pointerDrag(), pointer, ExecuteEvents::endDragHandler);
    }
    pointer.dragging = false;
    pointer.SetPointerDrag(nullptr);
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& pointer, bool pressed, bool released) {
    const Ref<GameObject> over = pointer.pointerCurrentRaycast.gameObject;
    if (pressed) {
        // A finger has no hover before it lands, so the object is entered before it receives
        // pointer-down.
        if (pointer.pointerEnter() != over.get()) HandlePointerExitAndEnter(pointer, over.get());
        PressPointer(pointer, over.get());
        inputPointerEvent_ = GetLastPointerEventData(pointer.pointerId);
    }
    if (released) {
        ReleasePointer(pointer, over.get());
        HandlePointerExitAndEnter(pointer, nullptr);  // a lifted finger is over nothing
        inputPointerEvent_ = GetLastPointerEventData(pointer.pointerId);
    }
}

void StandaloneInputModule::ProcessMouseEvent() {
    const MouseState& mouse = GetMousePointerEventData();
    const ButtonState& left = mouse[0];
    // Recorded before any handler runs, so currentFocusedGameObject() already reflects this pass
    // when handlers ask for it.
    currentFocused_ = left.buttonData->pointerCurrentRaycast.gameObject;

    ProcessMousePress(left);
    ProcessMove(*left.buttonData);
    ProcessDrag(*left.buttonData);
    // Starts at 1 because the left button was handled above. Hover follows the left button's
    // record only, so the other buttons get press and drag but no ProcessMove.
    for (std::size_t i = 1; i < mouse.size(); ++i) {
        ProcessMousePress(mouse[i]);
        ProcessDrag(*mouse[i].buttonData);
    }
    PointerEventData& data = *left.buttonData;
    if (!Zero(data.scrollDelta)) {
        GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(data.pointerCurrentRaycast.gameObject.get());
        ExecuteEvents::ExecuteHierarchy(scrollHandler, data, ExecuteEvents::scrollHandler);
    }
    PointerProcessed(data, left.PressedThisFrame(), left.ReleasedThisFrame());
}

void StandaloneInputModule::ProcessMousePress(const ButtonState& button) {
    PointerEventData& pointer = *button.buttonData;
    const Ref<GameObject> over = pointer.pointerCurrentRaycast.gameObject;
    if (button.PressedThisFrame()) {
        PressPointer(pointer, over.get());
        inputPointerEvent_ = button.buttonData;
    }
    if (button.ReleasedThisFrame()) ReleaseMouse(pointer, over.get());
}

void StandaloneInputModule::ReleaseMouse(PointerEventData& pointer, GameObject* overGo) {
    const Ref<GameObject> over(overGo);
    ReleasePointer(pointer, over.get());
    // When the object under the pointer is not the one entered, as can happen after a drag, the
    // old hover is fully exited before the new one is entered. If they match, hover is left alone.
    if (over.get() != pointer.pointerEnter()) {
        HandlePointerExitAndEnter(pointer, nullptr);
        HandlePointerExitAndEnter(pointer, over.get());
    }
    inputPointerEvent_ = GetLastPointerEventData(pointer.pointerId);
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* system = eventSystem();
    GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(selected, data, ExecuteEvents::updateSelectedHandler);
    return data.used();
}

Vector2 StandaloneInputModule::RawMoveVector() const {
    const InputSource& in = input();
    Vector2 move{in.GetAxisRaw(horizontalAxis_), in.GetAxisRaw(verticalAxis_)};
    auto snap = [](float& v) {
        if (v < 0) v = -1;
        if (v > 0) v = 1;
    };
    // On the frame the button goes down, a partial axis value becomes a full step: 0.2 turns into
    // 1 and -0.2 into -1, while 0 stays 0. Later frames use the raw value.
    if (in.GetButtonDown(horizontalAxis_)) snap(move.x);
    if (in.GetButtonDown(verticalAxis_)) snap(move.y);
    return move;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    const double now = Time::unscaledTime();
    const Vector2 movement = RawMoveVector();
    if (Zero(movement)) {
        // Letting go resets the count, so the next move is sent at once without waiting.
        consecutiveMoveCount_ = 0;
        return false;
    }
    const bool similarDirection = movement.x * lastMoveVector_.x + movement.y * lastMoveVector_.y > 0;
    // With the defaults, a held direction sends at 0 s, again just after 0.5 s, then about every
    // 0.1 s. The long delay applies only while exactly one move has been sent in this direction.
    const double wait =
        similarDirection && consecutiveMoveCount_ == 1 ? repeatDelay_ : 1.0 / inputActionsPerSecond_;
    if (consecutiveMoveCount_ > 0 && now <= prevActionTime_ + wait) return false;

    AxisEventData& data = GetAxisEventData(movement.x, movement.y, 0.6f);
    if (data.moveDir == MoveDirection::None) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    EventSystem* system = eventSystem();
    ExecuteEvents::Execute(system ? system->currentSelectedGameObject() : nullptr, data,
                           ExecuteEvents::moveHandler);
    // A turn of 90 degrees or more gives a dot product of zero or less. It waits only the short
    // interval above, then restarts the count at 1 so the new direction gets its own repeat delay.
    if (!similarDirection) consecutiveMoveCount_ = 0;
    ++consecutiveMoveCount_;
    prevActionTime_ = now;
    lastMoveVector_ = movement;
    return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* system = eventSystem();
    GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    // Submit and cancel share one event record, so use by either handler makes the result true.
    BaseEventData& data = GetBaseEventData();
    if (input().GetButtonDown(submitButton_))
        ExecuteEvents::Execute(selected, data, ExecuteEvents::submitHandler);
    if (input().GetButtonDown(cancelButton_))
        ExecuteEvents::Execute(selected, data, ExecuteEvents::cancelHandler);
    return data.used();
}

}  // namespace Engine
