#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in a grid of equal cells, filled from startCorner along startAxis. The number of
// columns (or rows) is fixed by constraint, or as many as fit the rect (Flexible).
class GridLayoutGroup final : public LayoutGroup {
    VANTLE_TYPE(GridLayoutGroup, "Engine.GridLayoutGroup")

public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    static void Register();

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis);
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint constraint);
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // How many cells of the cell size fit the rect on the axis (at least 1).
    int CellsThatFit(int axis) const;
    int ChildCount() const { return static_cast<int>(rectChildren().size()); }
    void SetCellSizes();
    void PlaceCells();

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Engine
