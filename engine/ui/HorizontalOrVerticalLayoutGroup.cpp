/*
 * Measures and places children in a single line; subclasses pass an axis and isVertical to say
 * whether that axis runs along the line or across it. CalcAlongAxis combines the child sizes and
 * stores the totals in LayoutGroup, and SetChildrenAlongAxis later reads those totals to share out
 * the real rect size. Both use the child list collected by the horizontal input pass, so that pass
 * has to run first in a rebuild.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    childForceExpandWidth_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    childForceExpandHeight_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    childControlWidth_ = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    childControlHeight_ = value;
    SetDirty();
}

// Without control, the child's sizeDelta is both its minimum and its preferred size, so the
// interpolation in PlaceAlong can't change it. Force expand raises flexible to at least 1, while a
// larger wish such as 3 stays.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    ChildSizes sizes{};
    if (control) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible =
            axis == 0 ? LayoutUtility::GetFlexibleWidth(child) : LayoutUtility::GetFlexibleHeight(child);
    } else {
        const Vector2 delta = child.sizeDelta();
        sizes.min = sizes.preferred = axis == 0 ? delta.x : delta.y;
        sizes.flexible = 0;
    }
    if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const RectOffset pad = padding();
    const auto combinedPadding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // Across the line the largest child decides; along it the sizes add up. For a row, axis 0
    // gives false here and axis 1 true.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (const RectTransform* child : rectChildren()) {
        const ChildSizes s = GetChildSizes(*child, axis);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    // The loop added one spacing per child, one more than there are gaps: three children of
    // minimum 10 with spacing 5 and padding 4 give 49, then 44.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::Place(RectTransform& child, int axis, float pos, float size) const {
    const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    if (control) {
        SetChildAlongAxis(child, axis, pos, size);
        return;
    }
    // An uncontrolled child keeps its size and is aligned inside its slot: 40 wide in a slot of
    // 100, centred, it starts 30 past pos.
    const Vector2 delta = child.sizeDelta();
    const float own = axis == 0 ? delta.x : delta.y;
    SetChildAlongAxis(child, axis, pos + (size - own) * GetAlignmentOnAxis(axis));
}

void HorizontalOrVerticalLayoutGroup::PlaceAcross(int axis, float size) {
    const RectOffset pad = padding();
    const float inner = size - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    for (RectTransform* child : rectChildren()) {
        const ChildSizes s = GetChildSizes(*child, axis);
        // The inner std::max keeps the upper bound from falling below the minimum, which
        // std::clamp requires. With inner 90, minimum 20 and preferred 50 the child gets 50, or 90
        // if flexible.
        const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
        Place(*child, axis, GetStartOffset(axis, required), required);
    }
}

void HorizontalOrVerticalLayoutGroup::PlaceAlong(int axis, float size) {
    const RectOffset pad = padding();
    float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
    float flexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // No child takes the surplus, so the whole block moves by the alignment. The padding comes
        // off because GetStartOffset adds it again.
        if (GetTotalFlexibleSize(axis) == 0) {
            const auto padAlong = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padAlong);
        } else {
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    // 0 gives minimum sizes, 1 preferred ones. Totals of 100 and 200 in a rect of 150 give 0.5;
    // below 100 the clamp holds children at their minimum and they overflow. Equal totals would
    // divide by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : rectChildren()) {
        const ChildSizes s = GetChildSizes(*child, axis);
        // A surplus of 100 over flexible sizes 1 and 3 gives 25 per unit, so the children grow by
        // 25 and 75.
        const float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        Place(*child, axis, pos, childSize);
        pos += childSize + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = RectSize(axis);
    if (isVertical != (axis == 1)) {
        PlaceAcross(axis, size);
    } else {
        PlaceAlong(axis, size);
    }
}

}  // namespace Engine
