#pragma once

namespace Engine {

class RectTransform;

// A rect's layout sizes, from the enabled layout elements on its object: the value of the
// elements with the highest priority that have one (the largest of theirs), else the default.
class LayoutUtility {
public:
    static float GetMinWidth(const RectTransform& rect);
    static float GetPreferredWidth(const RectTransform& rect);
    static float GetFlexibleWidth(const RectTransform& rect);
    static float GetMinHeight(const RectTransform& rect);
    static float GetPreferredHeight(const RectTransform& rect);
    static float GetFlexibleHeight(const RectTransform& rect);
    // axis 0: horizontal, 1: vertical.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
};

}  // namespace Engine
