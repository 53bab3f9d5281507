#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in one row (horizontal) or one column (vertical), spacing apart. Along the row the
// children share the room: minimum sizes first, then up to their preferred sizes, then the rest
// by flexible size; across it each child takes the room up to its preferred size (all of it
// when flexible). With childControl the group sets the child's size on that axis, otherwise it
// only places the child as it is sized; childForceExpand makes every child flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    VANTLE_TYPE(HorizontalOrVerticalLayoutGroup, "Engine.HorizontalOrVerticalLayoutGroup")

public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value);
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value);
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    template <typename Builder>
    static Builder& AddRowFields(Builder& builder) {
        return AddLayoutGroupFields(builder)
            .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
            .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth_)
            .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight_)
            .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth_)
            .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight_);
    }

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
    void PlaceAcross(int axis, float size);
    void PlaceAlong(int axis, float size);
    void Place(RectTransform& child, int axis, float pos, float size) const;

    float spacing_ = 0;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
};

}  // namespace Engine
