/*
 * Derives a rectangle's size and position from its anchors, pivot, anchored position and size
 * delta, and turns changes to derived values back into those fields. Reading a rect first asks for
 * the parent's rect, so a query climbs the chain of RectTransform parents. The base Transform
 * supplies only z to the position: x and y come from the anchored position, and the setters here
 * store zero for them in the base.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {
namespace {

float& AxisOf(Vector2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}
float AxisValue(Vector2 v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

void RectTransform::Register() {
    ComponentRegistry::Register<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_);
}

Rect RectTransform::ParentRect() const {
    const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect();
}

// In a parent 400 wide, anchors at 0.25 and 0.75 span 200, and a sizeDelta of 20 makes the width
// 220. With equal anchors the size is just sizeDelta.
Vector2 RectTransform::SizeIn(const Rect& parentRect) const {
    return Mul(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

// In a parent spanning -200 to 200, anchors at 0.25 and 0.75 lie at -100 and 100, so a pivot of
// 0.5 puts the reference at 0 and a pivot of 0 puts it at -100.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 lower = parentRect.position() + Mul(parentRect.size(), anchorMin_);
    const Vector2 upper = parentRect.position() + Mul(parentRect.size(), anchorMax_);
    return Lerp(lower, upper, pivot_);
}

Rect RectTransform::rect() const {
    const Vector2 size = SizeIn(ParentRect());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::localPosition() const {
    const Vector2 at = AnchorReference(ParentRect()) + anchoredPosition_;
    return {at.x, at.y, Transform::localPosition().z};
}

// The inverse of localPosition: it subtracts the reference that the getter adds, so the result
// depends on the parent's rect at the time of the call. Later anchor, pivot or parent size changes
// can move the element.
void RectTransform::SetLocalPosition(Vector3 p) {
    anchoredPosition_ = Vector2(p.x, p.y) - AnchorReference(ParentRect());
    Transform::SetLocalPosition({0, 0, p.z});
}

void RectTransform::TakeOver(const Transform& replaced) {
    Transform::TakeOver(replaced);
    const Vector3 p = replaced.localPosition();
    // Comes after the base call so that these values win. The old x and y are used directly as
    // offsets from the anchors, with no conversion as in SetLocalPosition.
    SetAnchoredPosition3D(p);
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, Transform::localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    Transform::SetLocalPosition({0, 0, v.z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves offsetMax alone. With pivot 0.5, raising x by 10 cuts
// sizeDelta by 10 and shifts the anchored position by 5, so the upper side gains 5 and loses 5.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 change = v - offsetMin();
    sizeDelta_ = sizeDelta_ - change;
    anchoredPosition_ = anchoredPosition_ + Mul(change, Vector2::one() - pivot_);
}

// The mirror case: growth goes to the upper-right, and shifting by the pivot's share of it keeps
// offsetMin fixed.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 change = v - offsetMax();
    sizeDelta_ = sizeDelta_ + change;
    anchoredPosition_ = anchoredPosition_ + Mul(change, pivot_);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = ParentRect().size();
    // Takes off the part of the size the anchors already supply: for 300 in a parent 400 wide with
    // anchors 0.5 apart, sizeDelta becomes 100. A later parent resize changes the size again.
    AxisOf(sizeDelta_, axis) = size - AxisValue(parentSize, axis) * AxisValue(anchorMax_ - anchorMin_, axis);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Left || edge == Edge::Right ? Axis::Horizontal : Axis::Vertical;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    AxisOf(anchorMin_, axis) = anchor;
    AxisOf(anchorMax_, axis) = anchor;
    AxisOf(sizeDelta_, axis) = size;
    const float pivot = AxisValue(pivot_, axis);
    // The position is the pivot's, so it must add the pivot's distance from the near side. For
    // inset 10, size 100 and pivot 0.5 it is 60 from the left edge or -60 from the right. The
    // other axis is untouched.
    AxisOf(anchoredPosition_, axis) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
}

}  // namespace Engine
