/*
 * Gives pointer-driven controls a shared set of flags, a tint and the event handlers that keep the
 * two in step. A derived control that overrides a handler or OnEnable calls the base version from
 * it, or the flags and the tint fall behind. When it registers itself it passes its builder
 * through AddSelectableFields and then adds its own fields.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/EventInterfaces.h"
#include "engine/math/Color.h"

namespace Engine {

class Graphic;

// The tint colours of a selectable's states, multiplied by colorMultiplier.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    // The greys are steps of 255: 0.9608 is 245/255 and 0.7843 is 200/255.
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    // The one default with an alpha below 1, so a disabled control turns about half transparent as
    // well as darker.
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
};

// Base of the interactive controls: interactable (together with the canvas groups above),
// and a visual state from pointer and selection events that tints the target graphic.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    VANTLE_TYPE(Selectable, "Engine.Selectable")

public:
    enum class Transition { None = 0, ColorTint = 1 };
    // The numbers are not the priority between states; currentSelectionState decides that.
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and every canvas group above.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    // Only stores the mode; the graphic's tint is next touched when UpdateVisualState runs.
    void SetTransition(Transition transition) { transition_ = transition; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateVisualState();
    // A template, so that it takes the builder of whichever derived class is registering and
    // returns it for further Field calls.
    template <typename Builder>
    static Builder& AddSelectableFields(Builder& builder) {
        return builder.Field("interactable", &Selectable::interactable_)
            .Field("transition", &Selectable::transition_)
            .Field("targetGraphic", &Selectable::targetGraphic_);
    }

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    // Live input state, left out of the registered fields; OnDisable resets all three flags.
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace Engine
