#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Camera;
class RectTransform;

// A bar whose handle shows a position (value, 0..1) and a visible fraction (size, 0..1) inside
// the handle's parent rect. Dragging the handle, or pressing beside it, sets the value.
class Scrollbar final : public Selectable,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IInitializePotentialDragHandler {
    VANTLE_TYPE(Scrollbar, "Engine.Scrollbar")

public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    static void Register();

    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* rect);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    void SetSize(float size);
    Event<float>& onValueChanged() { return onValueChanged_; }
    // 0: horizontal, 1: vertical.
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    bool reverse() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    RectTransform* ContainerRect() const;
    bool MayDrag(const PointerEventData& eventData) const;
    // Moves the value so that the handle's grab point follows the pointer.
    void UpdateDrag(const PointerEventData& eventData);

    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0;
    float size_ = 0.2f;
    Event<float> onValueChanged_;
    Vector2 grabOffset_;
};

}  // namespace Engine
