/*
 * Holds the state and geometry shared by layout groups. The horizontal input pass rebuilds the
 * child list; subclasses then store their totals through SetLayoutInputForAxis and place children
 * with the offset helpers. Changing a setting here, or enabling or disabling the group, queues a
 * rebuild through SetDirty.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::SetPadding(RectOffset padding) {
    paddingLeft_ = padding.left;
    paddingRight_ = padding.right;
    paddingTop_ = padding.top;
    paddingBottom_ = padding.bottom;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    SetDirty();
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::OnEnable() {
    SetDirty();
}

void LayoutGroup::OnDisable() {
    // The rebuild starts at the top of the chain of enabled parent groups, so parents that counted
    // this group's sizes are laid out again.
    SetDirty();
}

void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (const auto& child : gameObject()->children()) {
        if (!child->activeInHierarchy() || !child->isAlive()) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(child->transform())) rectChildren_.push_back(rect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::RectSize(int axis) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return 0;
    const Vector2 size = rect->rect().size();
    return axis == 0 ? size.x : size.y;
}

// In a rect of 200 with 10 of padding on each side, content of 100 leaves a surplus of 80;
// centred, it starts at 10 + 40 = 50. Content that is too large gives a negative surplus, so
// centre and far alignments start before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectOffset pad = padding();
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const float surplus = RectSize(axis) - required;
    return static_cast<float>(axis == 0 ? pad.left : pad.top) + surplus * GetAlignmentOnAxis(axis);
}

// Relies on TextAnchor numbering three columns per row: value 5 gives 5 % 3 = 2, so 1 on axis 0,
// and 5 / 3 = 1, so 0.5 on axis 1.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int anchor = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    const Vector2 delta = child.sizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? delta.x : delta.y);
}

}  // namespace Engine
