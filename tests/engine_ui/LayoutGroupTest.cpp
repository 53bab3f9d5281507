/*
 * Puts boxes of known size under a 200 x 100 parent, adds a layout component to that parent and
 * checks where the boxes end up. Settings take effect in the checks through
 * ForceRebuildLayoutImmediate, so a test that changes a setting rebuilds again before it looks.
 * Positions are compared as insets from the parent's left and top edges, which keeps the expected
 * numbers independent of pivots and anchors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Where a child's rect sits in its parent's rect: left and top insets and the size.
struct Placement {
    // The order matters, as the expected values are written as bare braces: left, top, width,
    // height.
    float left, top, width, height;
};

class LayoutGroupTest : public UiFixture {
protected:
    LayoutGroupTest() { parent_ = MakeBox("Group", nullptr, {0, 0}, {200, 100}); }

    // Children are made in sibling order, all at the same spot, so any difference in their places
    // comes from the layout group.
    std::vector<RectTransform*> Children(int n, Vector2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(MakeBox("Child" + std::to_string(i), parent_, {0, 0}, size));
        return out;
    }

    static Placement PlacementOf(const RectTransform& child) {
        // Corner 0 is the lower left, 1 the upper left and 2 the upper right.
        const auto corners = child.GetLocalCorners();  // relative to the child's pivot
        const Vector3 pos = child.localPosition();
        const Rect parent = static_cast<const RectTransform*>(child.parent())->rect();
        // Adding the pivot's local position moves the corner into the parent's space, where the
        // parent's own rect is also measured. The y axis points up, so the top inset is taken
        // downwards from yMax.
        const float left = pos.x + corners[0].x - parent.xMin();
        const float top = parent.yMax() - (pos.y + corners[1].y);
        return {left, top, corners[2].x - corners[0].x, corners[1].y - corners[0].y};
    }

    void ExpectPlaced(const RectTransform& child, Placement want) {
        const Placement got = PlacementOf(child);
        // The child's name goes into the message because one test checks several children through
        // this helper.
        EXPECT_NEAR(want.left, got.left, 1e-4) << child.gameObject()->name();
        EXPECT_NEAR(want.top, got.top, 1e-4) << child.gameObject()->name();
        EXPECT_NEAR(want.width, got.width, 1e-4) << child.gameObject()->name();
        EXPECT_NEAR(want.height, got.height, 1e-4) << child.gameObject()->name();
    }

    RectTransform* parent_;
};

TEST_F(LayoutGroupTest, HorizontalPlacesFixedChildrenWithPaddingSpacingAndAlignment) {
    auto kids = Children(3, {30, 20});
    auto* group = parent_->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetPadding({5, 0, 7, 0});
    group->SetSpacing(10);
    group->SetChildAlignment(TextAnchor::UpperLeft);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // The left padding of 5 starts the row, and each next child is 30 + 10 further on: 5, 45, 85.
    // The top padding of 7 sets the shared top.
    ExpectPlaced(*kids[0], {5, 7, 30, 20});
    ExpectPlaced(*kids[1], {45, 7, 30, 20});
    ExpectPlaced(*kids[2], {85, 7, 30, 20});
    EXPECT_FLOAT_EQ(5 + 3 * 30 + 2 * 10, group->preferredWidth());

    group->SetChildAlignment(TextAnchor::MiddleCenter);  // 110 wide in 200 - 5: 42.5 spare
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // Centring happens inside the padded area: 47.5 from the left, and (93 - 20) / 2 = 36.5 below
    // the top padding, so 43.5 from the top.
    ExpectPlaced(*kids[0], {5 + 42.5f, 7 + (93 - 20) / 2.0f, 30, 20});
}

TEST_F(LayoutGroupTest, HorizontalControlledChildrenShareTheRoomByFlexibleSize) {
    auto kids = Children(2, {30, 20});
    auto* group = parent_->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(20);  // children control and force expand by default
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // The boxes' own 30 x 20 no longer counts: 200 less the spacing of 20 leaves 180, split evenly
    // into 90 each, and the height fills the parent's 100.
    ExpectPlaced(*kids[0], {0, 0, 90, 100});
    ExpectPlaced(*kids[1], {110, 0, 90, 100});
}

TEST_F(LayoutGroupTest, VerticalStacksFromTheTop) {
    auto kids = Children(3, {50, 20});
    auto* group = parent_->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(5);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    ExpectPlaced(*kids[0], {0, 0, 50, 20});
    // Each top is one height plus one gap below the last: 20 + 5 = 25.
    ExpectPlaced(*kids[1], {0, 25, 50, 20});
    ExpectPlaced(*kids[2], {0, 50, 50, 20});
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheChosenCorner) {
    auto kids = Children(5, {1, 1});
    auto* grid = parent_->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({40, 30});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // The cell size replaces the children's 1 x 1. Columns start every 40 + 10 = 50 and rows every
    // 30 + 5 = 35, so child 3 opens the second row.
    ExpectPlaced(*kids[0], {0, 0, 40, 30});
    ExpectPlaced(*kids[2], {100, 0, 40, 30});
    ExpectPlaced(*kids[3], {0, 35, 40, 30});
    // Five children in three columns take two rows, hence two heights and one gap: 65.
    EXPECT_FLOAT_EQ(30 + 5 + 30, grid->preferredHeight());

    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // The starting corner mirrors the fill order inside the block of cells, which is 3 * 40 + 2 *
    // 10 = 140 wide and still sits at the parent's left. The first cell therefore starts at 100,
    // not at 160.
    ExpectPlaced(*kids[0], {100, 0, 40, 30});
    ExpectPlaced(*kids[3], {100, 35, 40, 30});
}

TEST_F(LayoutGroupTest, FlexibleGridFitsAsManyColumnsAsTheWidthTakes) {
    auto kids = Children(5, {1, 1});
    auto* grid = parent_->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({60, 20});  // three of 60 fit in 200
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // Three columns use 180 of the 200 and a fourth would need 240, so child 3 wraps to the next
    // row.
    ExpectPlaced(*kids[2], {120, 0, 60, 20});
    ExpectPlaced(*kids[3], {0, 20, 60, 20});
}

TEST_F(LayoutGroupTest, AFitterSizesARowToItsChildren) {
    Children(4, {50, 20});
    auto* group = parent_->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetSpacing(10);
    parent_->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(parent_);
    // The fitter writes the group's preferred width onto the parent itself, which grows from 200
    // to 230.
    EXPECT_FLOAT_EQ(4 * 50 + 3 * 10, parent_->rect().width);
}

}  // namespace
}  // namespace vantle::test
