#pragma once

namespace Engine {

class RectTransform;

// Pending layout work. Elements whose size wishes change mark their rect; the layout root
// above it (the topmost parent in an unbroken chain of layout groups, else the rect itself)
// is rebuilt at the next canvas update, or at once when forced.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the tree under root now: horizontal inputs and controllers, then vertical.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Rebuilds every marked root that still exists.
    static void RebuildPending();
};

}  // namespace Engine
