/*
 * Reduces pointer and selection events to one visual state and tints the target graphic with that
 * state's colour. The handlers only record three independent flags (pointer inside, pointer down,
 * selected), and each flag change is followed by UpdateVisualState. The state itself is not
 * stored: currentSelectionState works it out from the flags and IsInteractable on each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

Color Scaled(Color c, float k) {
    // Alpha is multiplied too, so a colorMultiplier below 1 also makes the graphic more
    // transparent.
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

}  // namespace

void Selectable::Awake() {
    // A graphic assigned before Awake is kept; otherwise the one on the same object is used.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateVisualState();
}

void Selectable::OnDisable() {
    // Cleared so that a control enabled again later does not still look pressed, selected or
    // highlighted.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    UpdateVisualState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    UpdateVisualState();
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: a selected control under the pointer shows Selected,
    // not Highlighted, and while it is held down it shows Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    Graphic* graphic = targetGraphic_.get();
    // With Transition::None the graphic keeps whatever tint it was last given.
    if (!graphic || transition_ != Transition::ColorTint) return;
    Color tint = colors_.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            tint = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabledColor;
            break;
    }
    graphic->SetTintColor(Scaled(tint, colors_.colorMultiplier));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* system = eventData.eventSystem())
            system->SetSelectedGameObject(gameObject(), &eventData);
    }
    // Recorded even when the control is not interactable; the state still reads Disabled, because
    // that test comes first.
    pointerDown_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    pointerInside_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    pointerInside_ = false;
    UpdateVisualState();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
    hasSelection_ = true;
    UpdateVisualState();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
    hasSelection_ = false;
    UpdateVisualState();
}

}  // namespace Engine
