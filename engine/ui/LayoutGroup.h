#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextGenerationSettings.h"

namespace Engine {

class RectTransform;

// What every layout group shares: the padding inside its rect, where its children sit when
// they leave room (childAlignment), the active child rects it arranges, and the sizes it
// reports to its own parent as a layout element. Subclasses compute the sizes per axis and
// place the children.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
    VANTLE_TYPE(LayoutGroup, "Engine.LayoutGroup")

public:
    RectOffset padding() const { return {paddingLeft_, paddingRight_, paddingTop_, paddingBottom_}; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

    // Asks for a rebuild at the next canvas update (children added, removed or resized).
    void SetDirty();
    RectTransform* rectTransform() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The active children with a rect, in sibling order; refreshed by the horizontal input pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // Where content of this size (without padding) starts on the axis, from the left or top.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: the alignment's position along the axis (0 = left / top).
    float GetAlignmentOnAxis(int axis) const;
    // Places a child at pos from the left (axis 0) or top (axis 1) edge, with its size or
    // keeping the size it has.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    float RectSize(int axis) const;

    template <typename Builder>
    static Builder& AddLayoutGroupFields(Builder& builder) {
        return builder.Field("paddingLeft", &LayoutGroup::paddingLeft_)
            .Field("paddingRight", &LayoutGroup::paddingRight_)
            .Field("paddingTop", &LayoutGroup::paddingTop_)
            .Field("paddingBottom", &LayoutGroup::paddingBottom_)
            .Field("childAlignment", &LayoutGroup::childAlignment_);
    }

private:
    void CollectChildren();

    int paddingLeft_ = 0, paddingRight_ = 0, paddingTop_ = 0, paddingBottom_ = 0;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace Engine
