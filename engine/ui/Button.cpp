/*
 * Turns left clicks and submits into onClick; both go through Press, which ignores them while the
 * button is inactive, disabled or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/input/PointerEventData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Button::Register() {
    auto builder = ComponentRegistry::Register<Button>();
    AddSelectableFields(builder);
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    // Clicks of other mouse buttons are dropped here.
    if (eventData.button == InputButton::Left) Press();
}

void Button::OnSubmit(BaseEventData& /*eventData*/) {
    Press();
}

}  // namespace Engine
