/*
 * Shared groundwork for input modules: choosing the input source, turning axis values into
 * directions, and telling objects when a pointer leaves or enters them. The hover code keeps the
 * pointer's current target and its hovered list in step with the handlers it calls. The event data
 * objects are created on first use and then reused, so each request resets what the previous one
 * returned.
 */
#include "engine/input/BaseInputModule.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"

namespace Engine {

BaseInputModule::BaseInputModule() = default;
BaseInputModule::~BaseInputModule() = default;

InputSource& BaseInputModule::input() const {
    return inputOverride_ ? *inputOverride_ : static_cast<InputSource&>(DeviceInput::Current());
}

EventSystem* BaseInputModule::eventSystem() const {
    return GetComponent<EventSystem>();
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const RaycastResult& r : candidates) {
        if (r.gameObject) return r;
    }
    return {};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    // Squared lengths avoid a square root: with a dead zone of 0.6, (0.3, 0.4) gives 0.25 < 0.36
    // and so no direction.
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    // On a tie the vertical axis wins: (0.5, -0.5) is Down.
    if (std::abs(x) > std::abs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Starting at a and going up, the first object also found on b's way up is the deepest shared
    // one. Objects under different roots share none, which gives null.
    for (GameObject* up = a; up; up = up->parent()) {
        for (GameObject* other = b; other; other = other->parent()) {
            if (up == other) return up;
        }
    }
    return nullptr;
}

// Handlers may destroy what they are sent to or its parents: the walks go up by handles taken
// before each call and stop at a destroyed object.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* enterTarget) {
    Runtime::CallScope scope;
    const Ref<GameObject> newEnterTarget(enterTarget);
    // Without an old target there is no chain to walk up from, so the hovered list says who is
    // still owed an exit.
    if (!newEnterTarget || !pointer.pointerEnter()) {
        for (GameObject* go : pointer.hovered())
            ExecuteEvents::Execute(go, pointer, ExecuteEvents::pointerExitHandler);
        pointer.ClearHovered();
        if (!newEnterTarget) {
            pointer.SetPointerEnter(nullptr);
            return;
        }
    }
    // Moving within the same object sends nothing.
    if (pointer.pointerEnter() == newEnterTarget.get()) return;

    // With A the parent of B and D, and C a child of B, going from C to D exits C and B, then
    // enters D; A is left alone. A null common root lets both walks run to the top.
    const Ref<GameObject> commonRoot = FindCommonRoot(pointer.pointerEnter(), newEnterTarget.get());
    for (Ref<GameObject> at = pointer.pointerEnter(); at && at != commonRoot;) {
        const Ref<GameObject> up = at->parent();
        ExecuteEvents::Execute(at.get(), pointer, ExecuteEvents::pointerExitHandler);
        // The handle is looked up again because the handler may have destroyed the object.
        if (GameObject* go = at.get()) pointer.RemoveHovered(go);
        at = up;
    }
    // An exit handler may have destroyed the new target, so it is checked again before entering.
    if (!newEnterTarget) {
        pointer.SetPointerEnter(nullptr);
        return;
    }
    pointer.SetPointerEnter(newEnterTarget.get());
    for (Ref<GameObject> at = newEnterTarget; at && at != commonRoot;) {
        const Ref<GameObject> up = at->parent();
        ExecuteEvents::Execute(at.get(), pointer, ExecuteEvents::pointerEnterHandler);
        if (GameObject* go = at.get()) pointer.AddHovered(go);
        at = up;
    }
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
    // The same object is handed out every time, so a used mark from the last event must be
    // cleared.
    baseEventData_->Reset();
    return *baseEventData_;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float deadZone) {
    if (!axisEventData_) axisEventData_ = std::make_unique<AxisEventData>(eventSystem());
    axisEventData_->Reset();
    axisEventData_->moveVector = {x, y};
    axisEventData_->moveDir = DetermineMoveDirection(x, y, deadZone);
    return *axisEventData_;
}

}  // namespace Engine
