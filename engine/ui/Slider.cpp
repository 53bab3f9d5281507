/*
 * Maps between a value in a range, its 0..1 position and the anchors of the fill and handle rects.
 * Every way of setting the value ends in Set, which clamps it, stores it, moves the rects and then
 * notifies. Pointer input takes the opposite path: UpdateDrag turns a screen point into a 0..1
 * position along the slide axis and hands it to SetNormalizedValue. A press on the handle only
 * records the grab offset that later drags subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

// Returns a reference, so callers can assign to the chosen component.
float& AxisOf(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void Slider::Register() {
    auto builder = ComponentRegistry::Register<Slider>();
    AddSelectableFields(builder)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .Field("direction", &Slider::direction_)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without telling listeners.
    Set(value_, false);
    // Needed besides Set, which returns before placing the rects when the value is already in
    // range.
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    // Sends the stored value through the new range: a value of 3 with the minimum raised to 5
    // becomes 5, and listeners hear of it.
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
}

float Slider::ClampValue(float input) const {
    // The bounds may be given in descending order; they are sorted here because std::clamp is
    // undefined when the low bound exceeds the high one.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    const float clamped = std::clamp(input, lo, hi);
    return wholeNumbers_ ? std::round(clamped) : clamped;
}

float Slider::value() const {
    return ClampValue(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it counts as the start.
    if (maxValue_ == minValue_) return 0;
    // Descending bounds work too: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::Set(float input, bool notify) {
    const float next = ClampValue(input);
    // An unchanged value raises no event, so a listener that sets the same value again does not
    // loop.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    // Last, so that listeners find the value and the rects already updated.
    if (notify) onValueChanged_.Invoke(next);
}

void Slider::UpdateVisuals() {
    const float v = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.get()) {
        auto* image = fill->GetComponent<Image>();
        // A filled image shows the value by its amount, so its anchors are left alone.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(v);
        } else {
            Vector2 anchorMin{0, 0};
            Vector2 anchorMax{1, 1};
            // The fill grows from the end when reversed: at 0.3 it spans anchors 0.7 to 1 instead
            // of 0 to 0.3.
            if (reverse())
                AxisOf(anchorMin, a) = 1 - v;
            else
                AxisOf(anchorMax, a) = v;
            fill->SetAnchorMin(anchorMin);
            fill->SetAnchorMax(anchorMax);
        }
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 anchorMin{0, 0};
        Vector2 anchorMax{1, 1};
        // Both anchors meet at the value on the slide axis, while the other axis stays stretched
        // over the parent.
        AxisOf(anchorMin, a) = AxisOf(anchorMax, a) = reverse() ? 1 - v : v;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

RectTransform* Slider::ClickRect() const {
    const RectTransform* inner = handleRect_ ? handleRect_.get() : fillRect_.get();
    // Null when neither rect is set or the parent is not a RectTransform; UpdateDrag then does
    // nothing.
    return inner ? dynamic_cast<RectTransform*>(inner->parent()) : nullptr;
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return isActiveAndEnabled() && IsInteractable() && eventData.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    const RectTransform* area = ClickRect();
    if (!area) return;
    const int a = axis();
    Vector2 size = area->rect().size();
    const float extent = AxisOf(size, a);
    // A collapsed area has no positions to choose from and would divide by zero below.
    if (extent <= 0) return;
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, camera);
    if (!local) return;
    Vector2 fromStart = *local - area->rect().position() - handleOffset_;
    // With an extent of 200, a point 50 along gives 0.25, or a normalized value of 0.75 when
    // reversed. Points beyond the area stick to its ends.
    const float t = std::clamp(AxisOf(fromStart, a) / extent, 0.0f, 1.0f);
    SetNormalizedValue(reverse() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Tested before the base handler, which would otherwise mark a control that cannot be dragged
    // as pressed.
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Drops the offset of an earlier grab, which would shift a press beside the handle.
    handleOffset_ = {};
    const RectTransform* handle = handleRect_.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position,
                                                                     eventData.enterEventCamera())) {
        // Grabbing the handle keeps it where it was grabbed.
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *handle, eventData.position, eventData.pressEventCamera())) {
            handleOffset_ = *local;
        }
        // The value stays put until the pointer is dragged.
        return;
    }
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData, eventData.pressEventCamera());
}

}  // namespace Engine
