/*
 * Holds a value and a handle size, both from 0 to 1, and shows them by placing the handle's
 * anchors inside its parent. The value setters and dragging meet in Set, which clamps, moves the
 * handle and, if asked, notifies. A press on the handle records where it was grabbed, and
 * UpdateDrag later turns the pointer's place in the parent into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/input/PointerEventData.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

float& AxisOf(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void Scrollbar::Register() {
    auto builder = ComponentRegistry::Register<Scrollbar>();
    AddSelectableFields(builder)
        .Field("handleRect", &Scrollbar::handleRect_)
        .Field("direction", &Scrollbar::direction_)
        .Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // Fields filled in through the registry bypass the setters, so the handle is placed here.
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

// Resizing moves the handle but leaves the value as it was and raises no event.
void Scrollbar::SetSize(float size) {
    size_ = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    const float next = Mathf::Clamp01(value);
    // Compared after clamping, so setting 1.5 on a bar already at 1 does nothing and raises no
    // event.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(next);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.get();
    if (!handle) return;
    const int a = axis();
    // The value spreads over the space the handle leaves free. A value of 0.25 with size 0.2
    // starts at 0.2 and spans 0.2 to 0.4, or 0.6 to 0.8 when reversed. The other axis keeps 0 to 1
    // and fills the parent.
    const float start = value_ * (1 - size_);
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    AxisOf(anchorMin, a) = reverse() ? 1 - start - size_ : start;
    AxisOf(anchorMax, a) = reverse() ? 1 - start : start + size_;
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
}

// Anchors are fractions of the parent, so dragging is measured against the parent too.
RectTransform* Scrollbar::ContainerRect() const {
    return handleRect_ ? dynamic_cast<RectTransform*>(handleRect_->parent()) : nullptr;
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
    return isActiveAndEnabled() && IsInteractable() && eventData.button == InputButton::Left &&
           ContainerRect();
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Without the threshold the handle follows from the first movement instead of lagging behind
    // the pointer.
    eventData.useDragThreshold = false;
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // A zero offset makes UpdateDrag centre the handle on the pointer, which is what a press
    // beside it needs.
    grabOffset_ = {};
    const RectTransform& handle = *handleRect_;
    const Camera* camera = eventData.pressEventCamera();
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera)) {
        // Grabbed: keep the grab point under the pointer.
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position,
                                                                                  camera)) {
            // Measured from the handle's centre because UpdateDrag works out where that centre
            // should go.
            grabOffset_ = *local - handle.rect().center();
        }
        return;
    }
    UpdateDrag(eventData);  // beside the handle: jump there
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* container = ContainerRect();
    if (!container) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *container, eventData.position, eventData.pressEventCamera());
    if (!local) return;
    const int a = axis();
    Vector2 fromStart = *local - grabOffset_ - container->rect().position();
    Vector2 extent = container->rect().size();
    const float room = AxisOf(extent, a) * (1 - size_);
    // The handle fills the container, so there is nothing to divide by.
    if (room <= 0) {
        SetValue(0);
        return;
    }
    const float handleHalf = AxisOf(extent, a) * size_ / 2;
    // The centre can travel from half a handle inside one end to half inside the other. In a
    // container 200 long with size 0.2 the handle is 40 and the room 160, so a pointer at 100
    // gives (100 - 20) / 160 = 0.5.
    const float t = Mathf::Clamp01((AxisOf(fromStart, a) - handleHalf) / room);
    SetValue(reverse() ? 1 - t : t);
}

}  // namespace Engine
