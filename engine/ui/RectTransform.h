#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle.
// Anchors and pivot are normalised; the anchored position is the pivot's offset from the
// anchor reference point (the anchors' box interpolated at the pivot) and sizeDelta what the
// size adds to the anchors' box. Everything derived (rect, local position, corners) is computed
// from these values and the parent's rect when asked, so a parent's change is seen at once and
// the serialised fields need no refresh step. A parent that is not a RectTransform counts as a
// zero-sized rect at its origin.
class RectTransform final : public Transform {
    VANTLE_TYPE(RectTransform, "Engine.RectTransform")

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    static void Register();

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    // The lower-left and upper-right corners relative to their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In local space, relative to the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Keeps the anchors and sets the size on one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with the given size on that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 p) override;
    // The replaced transform's local x and y become the anchored position (so a new UI object
    // sits on its anchors), its z, rotation and scale are kept.
    void TakeOver(const Transform& replaced) override;

private:
    Rect ParentRect() const;
    // Where the anchored position is measured from, in the parent's space.
    Vector2 AnchorReference(const Rect& parentRect) const;
    Vector2 SizeIn(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace Engine
