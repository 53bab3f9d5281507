/*
 * Arranges children in equal cells, filling rows or columns from a chosen corner. The Calculate
 * methods report the size the grid wants, then SetLayoutHorizontal sizes the children and
 * SetLayoutVertical positions them on both axes. Column and row counts come from the constraint
 * or, without one, from how many cells fit the current rect, so that rect must be up to date at
 * each step. Setters store their value and mark the layout dirty.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

int CeilDiv(int count, int per) {
    // Rounds up, so a part-filled line counts: 7 children at 3 per line need 3 lines.
    return per <= 0 ? count : (count + per - 1) / per;
}

}  // namespace

void GridLayoutGroup::Register() {
    auto builder = ComponentRegistry::Register<GridLayoutGroup>();
    AddLayoutGroupFields(builder)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

void GridLayoutGroup::SetStartCorner(Corner corner) {
    startCorner_ = corner;
    SetDirty();
}

void GridLayoutGroup::SetStartAxis(Axis axis) {
    startAxis_ = axis;
    SetDirty();
}

void GridLayoutGroup::SetCellSize(Vector2 size) {
    cellSize_ = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint) {
    constraint_ = constraint;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int count) {
    // Kept at 1 or more because the count becomes a divisor when children are spread over lines.
    constraintCount_ = std::max(1, count);
    SetDirty();
}

int GridLayoutGroup::CellsThatFit(int axis) const {
    const float step = Along(cellSize_, axis) + Along(spacing_, axis);
    if (step <= 0) return INT_MAX;
    const RectOffset pad = padding();
    const auto padAlong = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    // The last cell has no spacing after it, so one spacing is added to let whole steps be
    // counted. With width 340, padding 20, cells of 100 and spacing 10, this is 330 over a step of
    // 110, which gives 3; the small extra keeps a rounding error from turning that into 2.
    const float room = RectSize(axis) - padAlong + Along(spacing_, axis) + 0.001f;
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(ChildCount(), constraintCount_);
    } else {
        // Prefers a roughly square grid: 10 children ask for 4 columns. The minimum stays at one
        // column.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ChildCount()))));
    }
    const auto pad = static_cast<float>(padding().horizontal());
    auto width = [&](int columns) {
        // Three columns of 100 with spacing 10 and padding 20 come to 20 + 330 - 10 = 340.
        return pad + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = CeilDiv(ChildCount(), constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        // Reads the rect's current width, so the horizontal pass must have settled it first; a
        // narrower rect gives more rows and a greater height.
        rows = CeilDiv(ChildCount(), CellsThatFit(0));
    }
    const float height = static_cast<float>(padding().vertical()) +
                         (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sets width and height together, since the cell size depends on neither axis of the rect.
    SetCellSizes();
}

void GridLayoutGroup::SetLayoutVertical() {
    // Both coordinates wait for this pass: when columns are filled first without a constraint,
    // even a child's x depends on how many cells fit the height.
    PlaceCells();
}

void GridLayoutGroup::SetCellSizes() {
    for (RectTransform* child : rectChildren()) {
        // Both anchors go to the same point, so the child's size comes from the cell size alone
        // and does not stretch with the parent.
        child->SetAnchorMin({0, 1});
        child->SetAnchorMax({0, 1});
        child->SetSizeDelta(cellSize_);
    }
}

void GridLayoutGroup::PlaceCells() {
    const int count = ChildCount();
    if (count == 0) return;
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        cellsY = std::max(1, CeilDiv(count, cellsX));
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        cellsX = std::max(1, CeilDiv(count, cellsY));
    } else {
        cellsX = CellsThatFit(0);
        cellsY = CellsThatFit(1);
    }
    const bool rowsFirst = startAxis_ == Axis::Horizontal;
    // The number of children in one full line, along the axis that is filled first.
    const int perMainAxis = rowsFirst ? cellsX : cellsY;
    // Cuts the grid down to the cells in use, so that alignment works on the visible block. With
    // room for 4 by 5 cells and 3 children filling rows, this gives 3 columns and 1 row.
    const int actualX =
        rowsFirst ? std::clamp(cellsX, 1, count) : std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    const int actualY =
        rowsFirst ? std::clamp(cellsY, 1, CeilDiv(count, perMainAxis)) : std::clamp(cellsY, 1, count);
    const Vector2 required{
        static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
        static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    const int corner = static_cast<int>(startCorner_);
    for (int i = 0; i < count; ++i) {
        // With 3 per row, child 5 lands in column 2 of row 1; filling columns swaps the two.
        int x = rowsFirst ? i % perMainAxis : i / perMainAxis;
        int y = rowsFirst ? i / perMainAxis : i % perMainAxis;
        // Odd corner values mirror the columns, and values 2 and 3 mirror the rows. In 3 used
        // columns, column 0 becomes 2; using the count in use keeps a short row next to its
        // starting corner.
        if (corner % 2 == 1) x = actualX - 1 - x;
        if (corner / 2 == 1) y = actualY - 1 - y;
        RectTransform& child = *rectChildren()[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
    }
}

}  // namespace Engine
