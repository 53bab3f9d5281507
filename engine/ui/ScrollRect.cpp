/*
 * Scrolls by changing the content's anchored position, and keeps the scrollbars in step with it.
 * Drag, wheel and scrollbar input place the content at once; LateUpdate then springs or coasts it
 * when nobody drags, tracks the drag speed and reports changes. The arithmetic rests on
 * viewBounds_ and contentBounds_, which are cached, so they are measured before use and again
 * after a move. The prev fields hold the state last reported, and comparing with them is how
 * LateUpdate notices a change, wherever it came from. Code that works per axis takes 0 for x and 1
 * for y.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace Engine {
namespace {

// Compared with squared lengths, which saves the square root: 1e-10 stands for a distance of 1e-5.
constexpr float kMinSquaredChange = 1e-10f;

float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float SquaredLength(Vector2 v) {
    return v.x * v.x + v.y * v.y;
}

bool Moved(Vector2 a, Vector2 b) {
    return SquaredLength(a - b) >= kMinSquaredChange;
}

bool Moved(const Rect& a, const Rect& b) {
    return Moved(a.position(), b.position()) || Moved(a.size(), b.size());
}

float MinOf(const Rect& r, int axis) {
    return axis == 0 ? r.xMin() : r.yMin();
}

float SizeOf(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

}  // namespace

void ScrollRect::Register() {
    auto builder = ComponentRegistry::Register<ScrollRect>();
    AddScrollRectFields(builder, [](const char* plain) { return std::string(plain); });
}

// The listeners on the bars capture this, so they have to be removed before the object goes.
ScrollRect::~ScrollRect() {
    StopListening();
}

RectTransform* ScrollRect::viewRect() const {
    return viewport_ ? viewport_.get() : dynamic_cast<RectTransform*>(transform());
}

// While inactive the bar is just stored; OnEnable starts listening to it.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    horizontalScrollbar_ = bar;
    if (isActiveAndEnabled()) ListenTo(bar, 0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    verticalScrollbar_ = bar;
    if (isActiveAndEnabled()) ListenTo(bar, 1);
}

// Drops the listener on the previous bar before adding one to the new, so setting the same bar
// twice doesn't leave two. The previous bar comes from listenedBars_ because the setters have
// already overwritten the configured one.
void ScrollRect::ListenTo(Scrollbar* bar, int axis) {
    if (Scrollbar* old = listenedBars_[axis].get()) old->onValueChanged().Remove(barTokens_[axis]);
    listenedBars_[axis] = bar;
    barTokens_[axis] = 0;
    if (!bar) return;
    barTokens_[axis] =
        bar->onValueChanged().Add([this, axis](float value) { SetNormalizedPositionOnAxis(value, axis); });
}

void ScrollRect::StopListening() {
    ListenTo(nullptr, 0);
    ListenTo(nullptr, 1);
}

void ScrollRect::OnEnable() {
    ListenTo(horizontalScrollbar_.get(), 0);
    ListenTo(verticalScrollbar_.get(), 1);
}

// Clearing dragging_ makes OnDrag ignore the rest of an interrupted drag if the component is
// enabled again; a new OnBeginDrag is needed.
void ScrollRect::OnDisable() {
    StopListening();
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

Rect ScrollRect::MeasureView() const {
    const RectTransform* view = viewRect();
    if (!view) return {};
    const Rect r = view->rect();
    return {r.x, r.y, r.width, r.height};
}

Rect ScrollRect::MeasureContent(const Rect& view) const {
    const RectTransform* content = content_.get();
    const RectTransform* vr = viewRect();
    if (!content || !vr) return {};
    // Starts from an inverted box so that the first corner sets both ends. Taking the extremes of
    // the transformed corners gives an axis-aligned box even when the content is rotated or scaled
    // against the view.
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 p = vr->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = SizeOf(view, axis) - At(size, axis);
        if (excess <= 0) continue;
        // Grows the box around the content's pivot, which stays in place. With a view 100 high,
        // content 60 high and pivot 1, the excess is 40: the centre drops by 20 and the size
        // becomes 100, so the top edge doesn't move.
        At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
        At(size, axis) = SizeOf(view, axis);
    }
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

void ScrollRect::UpdateBounds() {
    viewBounds_ = MeasureView();
    contentBounds_ = MeasureContent(viewBounds_);
}

void ScrollRect::RefreshBounds() {
    LayoutRebuilder::RebuildPending();
    UpdateBounds();
}

// Measures afresh instead of using the cached bounds, so a caller between frames sees the current
// place. With the view at 0 to 100 and the content at -50 to 250, the result is 50 / 200 = 0.25.
float ScrollRect::NormalizedPositionOnAxis(int axis) const {
    const Rect view = MeasureView();
    const Rect content = MeasureContent(view);
    const float contentSize = SizeOf(content, axis), viewSize = SizeOf(view, axis);
    // With nothing hidden the division below would be by zero or a negative number, so the answer
    // is just one end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return MinOf(view, axis) > MinOf(content, axis) ? 1.0f : 0.0f;
    }
    return (MinOf(view, axis) - MinOf(content, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

// Finds where the content's lower edge should lie and shifts the anchored position by the
// difference. For a view at 0 to 100, content 300 long and a value of 0.25, 200 are hidden and the
// edge belongs at -50. The value isn't clamped, so one outside 0 to 1 places the content past its
// edge.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    RefreshBounds();
    const float hidden = SizeOf(contentBounds_, axis) - SizeOf(viewBounds_, axis);
    const float wantedMin = MinOf(viewBounds_, axis) - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float next = At(position, axis) + wantedMin - MinOf(contentBounds_, axis);
    if (std::abs(At(position, axis) - next) <= 0.01f) return;
    At(position, axis) = next;
    content->SetAnchoredPosition(position);
    // Stops this axis, or the old inertia would carry the content away from the position just set.
    At(velocity_, axis) = 0;
    UpdateBounds();
}

// Takes the gap that moving by delta would open at an edge. With the view at 0 to 100 and the
// content at 0 to 300, a delta of 20 gives -20, and a delta of -220 puts the far end at 80 and
// gives 20. MeasureContent makes the content at least as large as the view, so apart from rounding
// the two gaps don't occur together.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    if (horizontal_) {
        const float minOffset = viewBounds_.xMin() - (contentBounds_.xMin() + delta.x);
        const float maxOffset = viewBounds_.xMax() - (contentBounds_.xMax() + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        const float minOffset = viewBounds_.yMin() - (contentBounds_.yMin() + delta.y);
        const float maxOffset = viewBounds_.yMax() - (contentBounds_.yMax() + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

Vector2 ScrollRect::MovementOffset() {
    return CalculateOffset({});
}

// Turns the distance pulled past the edge into a smaller one that grows ever more slowly and stays
// below viewSize: 100 past the edge of a view 100 long gives about 35.5. The sign follows the
// input.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Shared last step of dragging, the wheel and LateUpdate movement. A switched-off axis keeps its
// current position, and the bounds are measured again so that later code in the same frame sees
// the move.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (!Moved(position, current)) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

bool ScrollRect::IsPrimaryDrag(const PointerEventData& eventData) const {
    return eventData.button == InputButton::Left && isActiveAndEnabled();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Pressing on coasting content stops it, before a drag has begun.
    if (eventData.button == InputButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* view = viewRect();
    const RectTransform* content = content_.get();
    if (!IsPrimaryDrag(eventData) || !content || !view) return;
    UpdateBounds();
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                                eventData.pressEventCamera());
    // The cursor is kept in the view's space, which doesn't move with the content, so later
    // differences are pure pointer movement.
    pointerStartLocalCursor_ = local.value_or(Vector2{});
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = viewRect();
    const RectTransform* content = content_.get();
    if (!dragging_ || !IsPrimaryDrag(eventData) || !content || !view) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                                eventData.pressEventCamera());
    if (!local) return;
    UpdateBounds();
    // Worked out from the start of the drag, not from the last event, so errors don't add up and
    // the content returns exactly when the pointer does.
    Vector2 position = contentStartPosition_ + (*local - pointerStartLocalCursor_);
    // The cached bounds belong to the current position, so the delta is taken from there and not
    // from the start of the drag.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position = position + offset;
    if (movementType_ == MovementType::Elastic) {
        // Adding the offset has put the content at its edge; subtracting the rubber distance lets
        // it out again by part of the pull. Pulled 100 too far right in a view 100 wide, the
        // offset is -100 and the content rests about 35.5 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // velocity_ is left as tracked, and LateUpdate carries on from it once dragging_ is false.
    if (eventData.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    const RectTransform* content = content_.get();
    if (!isActiveAndEnabled() || !content) return;
    RefreshBounds();
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    // With one axis enabled, the stronger wheel component drives it, so a sideways wheel also
    // scrolls a vertical list: a delta of (3, -1) becomes (0, 3).
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (eventData.IsScrolling()) scrolling_ = true;
    const Vector2 current = content->anchoredPosition();
    Vector2 position = current + delta * scrollSensitivity_;
    // Clamped stops at the edge here. Elastic may overshoot and is pulled back by LateUpdate.
    if (movementType_ == MovementType::Clamped) position = position + CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
}

void ScrollRect::MoveWithoutDrag(const RectTransform& content, Vector2 offset, float dt) {
    const Vector2 current = content.anchoredPosition();
    Vector2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = At(velocity_, axis);
        // Outside its range an Elastic axis springs back, which takes precedence over inertia.
        // SmoothDamp updates speed through the reference, so the spring starts from the speed the
        // content already had.
        if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
            // Wheel input since the last LateUpdate makes the spring three times slower, so it
            // gives way to continued scrolling.
            const float smoothTime = scrolling_ ? elasticity_ * 3 : elasticity_;
            const float from = At(position, axis);
            At(position, axis) = Mathf::SmoothDamp(from, from + At(offset, axis), speed, smoothTime,
                                                   std::numeric_limits<float>::infinity(), dt);
            if (std::abs(speed) < 1) speed = 0;
        } else if (inertia_) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135,
            // 13.5% of the speed is left after one second, however many frames it took. Below one
            // unit per second the axis stops.
            speed *= std::pow(decelerationRate_, dt);
            if (std::abs(speed) < 1) speed = 0;
            At(position, axis) += speed * dt;
        } else {
            speed = 0;
        }
    }
    if (movementType_ == MovementType::Clamped) position = position + CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
}

void ScrollRect::TrackDragVelocity(const RectTransform& content, float dt) {
    // A frame without elapsed time has no speed, and dividing by it would spoil velocity_.
    if (dt <= 0) return;
    const Vector2 moved = (content.anchoredPosition() - prevPosition_) / dt;
    // Blends the new speed in over several frames to smooth jitter: a 0.02 s frame counts for 20%,
    // one of 0.1 s or longer replaces the old value.
    const float k = std::clamp(dt * 10, 0.0f, 1.0f);
    velocity_ = velocity_ + (moved - velocity_) * k;
}

// The order matters: the bounds are refreshed before the offset is taken, and the drag speed is
// read before prevPosition_ is overwritten below.
void ScrollRect::LateUpdate() {
    const RectTransform* content = content_.get();
    if (!content) return;
    RefreshBounds();
    const auto dt = static_cast<float>(Time::unscaledDeltaTime());
    const Vector2 offset = MovementOffset();
    if (!dragging_ &&
        (SquaredLength(offset) >= kMinSquaredChange || SquaredLength(velocity_) >= kMinSquaredChange)) {
        MoveWithoutDrag(*content, offset, dt);
    }
    if (dragging_ && inertia_) TrackDragVelocity(*content, dt);
    if (Moved(viewBounds_, prevViewBounds_) || Moved(contentBounds_, prevContentBounds_) ||
        Moved(content->anchoredPosition(), prevPosition_)) {
        UpdateScrollbars(offset);
        onValueChanged_.Invoke(normalizedPosition());
        // Saved after the listeners have run, so a move that a listener makes through
        // SetNormalizedPosition is not reported again in the next frame.
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = content->anchoredPosition();
    }
    UpdateScrollbarVisibility();
    // The wheel flag lasts until here, so it affects one LateUpdate.
    scrolling_ = false;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    Scrollbar* bars[2] = {horizontalScrollbar_.get(), verticalScrollbar_.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float contentSize = SizeOf(contentBounds_, axis);
        // The handle shows the visible share of the content and shrinks while it is pulled past an
        // edge: a view of 100 on content of 400 gives 0.25, or 0.2 when pulled 20 too far.
        bar->SetSize(
            contentSize > 0
                ? Mathf::Clamp01((SizeOf(viewBounds_, axis) - std::abs(At(offset, axis))) / contentSize)
                : 1.0f);
        // Notifying would call back into SetNormalizedPositionOnAxis with the bar's clamped value,
        // which would stop the movement and snap stretched content to its edge.
        bar->SetValueWithoutNotify(NormalizedPositionOnAxis(axis));
    }
}

void ScrollRect::UpdateScrollbarVisibility() {
    Scrollbar* bars[2] = {horizontalScrollbar_.get(), verticalScrollbar_.get()};
    const ScrollbarVisibility modes[2] = {horizontalVisibility_, verticalVisibility_};
    const float spacings[2] = {horizontalSpacing_, verticalSpacing_};
    RectTransform* view = viewport_.get();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        // The margin keeps rounding from showing a bar for content that just fits.
        const bool needed = SizeOf(contentBounds_, axis) > SizeOf(viewBounds_, axis) + 0.01f;
        const bool show = modes[axis] == ScrollbarVisibility::Permanent || needed;
        if (bar->gameObject()->activeSelf() != show) bar->gameObject()->SetActive(show);
        if (modes[axis] != ScrollbarVisibility::AutoHideAndExpandViewport || !view) continue;
        // The bar's room: its thickness across the other axis plus the spacing.
        const auto* barRect = dynamic_cast<RectTransform*>(bar->transform());
        const int across = 1 - axis;
        // A vertical bar 20 wide with a spacing of 4 sets the viewport's sizeDelta.x to -24; a
        // hidden bar gives the room back with 0. The changed view size is measured on the next
        // refresh.
        const float room = show && barRect ? At(barRect->rect().size(), across) + spacings[axis] : 0;
        Vector2 delta = view->sizeDelta();
        if (At(delta, across) != -room) {
            At(delta, across) = -room;
            view->SetSizeDelta(delta);
        }
    }
}

}  // namespace Engine
