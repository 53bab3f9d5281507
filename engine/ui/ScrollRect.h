#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/EventInterfaces.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace Engine {

// The standard scroll view: a content rect moved inside a viewport by dragging, the wheel and
// inertia, springing back inside (Elastic), stopping at (Clamped) or ignoring (Unrestricted)
// the content's edges, with optional scrollbars. The movement runs in LateUpdate on the
// unscaled frame time. Bounds are measured in the viewport's local space.
//
// Subclasses may steer the rest position through MovementOffset (where the content should go
// when nobody drags it) and add to the drag handlers.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    VANTLE_TYPE(ScrollRect, "Engine.ScrollRect")

public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

    static void Register();
    ~ScrollRect() override;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    // The viewport set, else this object's own rect.
    RectTransform* viewport() const { return viewport_.get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform* viewRect() const;
    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    void SetVerticalScrollbar(Scrollbar* bar);
    ScrollbarVisibility horizontalScrollbarVisibility() const { return horizontalVisibility_; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v) { horizontalVisibility_ = v; }
    ScrollbarVisibility verticalScrollbarVisibility() const { return verticalVisibility_; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v) { verticalVisibility_ = v; }
    float horizontalScrollbarSpacing() const { return horizontalSpacing_; }
    void SetHorizontalScrollbarSpacing(float spacing) { horizontalSpacing_ = spacing; }
    float verticalScrollbarSpacing() const { return verticalSpacing_; }
    void SetVerticalScrollbarSpacing(float spacing) { verticalSpacing_ = spacing; }
    // Raised with the normalized position whenever the view or the content moved.
    Event<Vector2>& onValueChanged() { return onValueChanged_; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 at the content's start (left, bottom), 1 at its end; outside 0..1 while pulled past.
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedPositionOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPositionOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // The serialised fields under the names that name(plainName) gives (a subclass may keep
    // another spelling in its documents).
    template <typename Builder, typename Name>
    static Builder& AddScrollRectFields(Builder& builder, Name name) {
        return builder.Field(name("content"), &ScrollRect::content_)
            .Field(name("horizontal"), &ScrollRect::horizontal_)
            .Field(name("vertical"), &ScrollRect::vertical_)
            .Field(name("movementType"), &ScrollRect::movementType_)
            .Field(name("elasticity"), &ScrollRect::elasticity_)
            .Field(name("inertia"), &ScrollRect::inertia_)
            .Field(name("decelerationRate"), &ScrollRect::decelerationRate_)
            .Field(name("scrollSensitivity"), &ScrollRect::scrollSensitivity_)
            .Field(name("viewport"), &ScrollRect::viewport_)
            .Field(name("horizontalScrollbar"), &ScrollRect::horizontalScrollbar_)
            .Field(name("verticalScrollbar"), &ScrollRect::verticalScrollbar_)
            .Field(name("horizontalScrollbarVisibility"), &ScrollRect::horizontalVisibility_)
            .Field(name("verticalScrollbarVisibility"), &ScrollRect::verticalVisibility_)
            .Field(name("horizontalScrollbarSpacing"), &ScrollRect::horizontalSpacing_)
            .Field(name("verticalScrollbarSpacing"), &ScrollRect::verticalSpacing_);
    }

    // Where the content should move when nobody drags it: by default the correction that
    // brings it back inside its allowed range (zero inside; zero for Unrestricted).
    virtual Vector2 MovementOffset();
    // The correction that would bring the content, moved by delta, back inside the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    // Brings pending layout up to date and measures the view and the content again.
    void RefreshBounds();
    const Rect& viewBounds() const { return viewBounds_; }
    const Rect& contentBounds() const { return contentBounds_; }
    // The content's anchored position when the current drag began.
    Vector2 contentStartPosition() const { return contentStartPosition_; }
    bool IsPrimaryDrag(const PointerEventData& eventData) const;

private:
    float NormalizedPositionOnAxis(int axis) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    void UpdateBounds();
    Rect MeasureView() const;
    // The content's box in the view's space; a content smaller than the view counts as the
    // view's size, placed by the content's pivot.
    Rect MeasureContent(const Rect& view) const;
    void SetContentAnchoredPosition(Vector2 position);
    void MoveWithoutDrag(const RectTransform& content, Vector2 offset, float dt);
    void TrackDragVelocity(const RectTransform& content, float dt);
    void UpdateScrollbars(Vector2 offset);
    void UpdateScrollbarVisibility();
    void ListenTo(Scrollbar* bar, int axis);
    void StopListening();
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    ScrollbarVisibility horizontalVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalVisibility_ = ScrollbarVisibility::Permanent;
    float horizontalSpacing_ = 0;
    float verticalSpacing_ = 0;
    Event<Vector2> onValueChanged_;

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Rect viewBounds_;
    Rect contentBounds_;
    Rect prevViewBounds_;
    Rect prevContentBounds_;
    Vector2 prevPosition_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    // Listening to the bars' value changes.
    Ref<Scrollbar> listenedBars_[2];
    Event<float>::Token barTokens_[2] = {0, 0};
};

}  // namespace Engine
