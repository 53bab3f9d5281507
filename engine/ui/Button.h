#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A selectable that raises onClick for a left click or a submit while it is interactable.
class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    VANTLE_TYPE(Button, "Engine.Button")

public:
    static void Register();

    Event<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();

    Event<> onClick_;
};

}  // namespace Engine
