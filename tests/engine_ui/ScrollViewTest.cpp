#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// A 100 x 50 viewport at (50, 25) of the 200 x 100 screen, and a 500 x 50 content whose left
// edge starts on the viewport's.
class ScrollViewTest : public UiFixture {
protected:
    ScrollViewTest() {
        canvas_ = MakeOverlayCanvas();
        MakeEventSystem();
        view_ = MakeBox("View", canvas_->transform(), {50, 25}, {100, 50});
        view_->gameObject()->AddComponent<Image>();
        content_ = MakeBox("Content", view_, {0, 0}, {500, 50});
        content_->gameObject()->AddComponent<Image>()->SetColor({0, 0, 1, 1});
        scroll_ = view_->gameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_);
        scroll_->SetVertical(false);
    }

    // Press at from, move through the points a frame each, release at the last.
    void Drag(Vector2 from, const std::vector<Vector2>& path) {
        MouseFrame(from, false);
        Press(from);
        for (Vector2 p : path) MouseFrame(p, true);
        Release(path.back());
    }

    float X() const { return content_->anchoredPosition().x; }

    Canvas* canvas_;
    RectTransform* view_;
    RectTransform* content_;
    ScrollRect* scroll_;
};

TEST_F(ScrollViewTest, DragMovesTheContentByThePointersTravelAfterTheDragBegan) {
    scroll_->SetInertia(false);
    MouseFrame({120, 50}, false);
    Press({120, 50});
    MouseFrame({100, 50}, true);  // past the drag threshold: the drag begins here
    MouseFrame({60, 50}, true);
    EXPECT_TRUE(scroll_->dragging());
    EXPECT_FLOAT_EQ(-40, X());
    Release({60, 50});
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(scroll_->dragging());
    EXPECT_FLOAT_EQ(-40, X());  // inside the range, no inertia: stays
    EXPECT_NEAR(40.0f / 400.0f, scroll_->horizontalNormalizedPosition(), 1e-6);
}

TEST_F(ScrollViewTest, ElasticPullPastTheStartIsDampedAndSpringsBack) {
    MouseFrame({60, 50}, false);
    Press({60, 50});
    MouseFrame({80, 50}, true);
    MouseFrame({110, 50}, true);  // 30 past the start
    // The 30 past the end shrink to (1 - 1 / (30 * 0.55 / 100 + 1)) * 100 of the 100 wide view.
    const float expected = (1 - 1 / (30 * 0.55f / 100 + 1)) * 100;
    EXPECT_NEAR(expected, X(), 1e-3);
    EXPECT_LT(scroll_->horizontalNormalizedPosition(), 0);
    Release({110, 50});
    // The spring takes it back to the start without passing it.
    float lowest = X();
    RunUntil(
        [&] {
            lowest = std::min(lowest, X());
            return std::abs(X()) < 1e-3f;
        },
        120);
    EXPECT_NEAR(0, X(), 1e-3);
    EXPECT_GE(lowest, -1e-3f);
    EXPECT_EQ(0, scroll_->velocity().x);
}

TEST_F(ScrollViewTest, InertiaCarriesARapidFlickAndDecelerates) {
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({140, 50}, {{120, 50}, {100, 50}, {80, 50}, {60, 50}});
    const float released = X();
    Step();
    const float once = X();
    Step();
    const float twice = X();
    EXPECT_GT(released - once, 0);  // still moving left after the release
    EXPECT_GT(once - twice, 0);
    EXPECT_LT(once - twice, released - once);  // and slowing down
    RunUntil([&] { return scroll_->velocity().x == 0; }, 600);
    EXPECT_GE(X(), -400.001f);  // clamped at the end
    EXPECT_LT(X(), released);
}

TEST_F(ScrollViewTest, WheelMovesByTheSensitivity) {
    scroll_->SetHorizontal(false);
    scroll_->SetVertical(true);
    content_->SetSizeDelta({100, 300});
    content_->SetAnchoredPosition({0, -250});  // top edges aligned: vertical position 1
    scroll_->SetScrollSensitivity(10);
    scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(1, scroll_->verticalNormalizedPosition());
    MouseFrame({100, 50}, false);
    input_->SetMouseScrollDelta({0, -2});  // down: content moves up
    Step();
    input_->SetMouseScrollDelta({});
    EXPECT_FLOAT_EQ(-230, content_->anchoredPosition().y);
    input_->SetMouseScrollDelta({0, 5});  // beyond the top: clamped
    Step();
    input_->SetMouseScrollDelta({});
    EXPECT_FLOAT_EQ(-250, content_->anchoredPosition().y);
}

TEST_F(ScrollViewTest, NormalizedPositionMapsTheHiddenLength) {
    scroll_->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(-200, X());
    EXPECT_FLOAT_EQ(0.5f, scroll_->horizontalNormalizedPosition());
    scroll_->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(-400, X());
    // A content no larger than the view: 0 at its start, 1 once the view is past its start.
    content_->SetSizeDelta({100, 50});
    content_->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(0, scroll_->horizontalNormalizedPosition());
    content_->SetAnchoredPosition({-5, 0});
    EXPECT_FLOAT_EQ(1, scroll_->horizontalNormalizedPosition());
}

TEST_F(ScrollViewTest, ScrollbarShowsTheVisibleFractionAndMovesTheContent) {
    RectTransform* barRect = MakeBox("Bar", canvas_->transform(), {50, 10}, {100, 10});
    RectTransform* area = MakeRect("Area", barRect);
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    area->SetSizeDelta({0, 0});
    RectTransform* handle = MakeRect("Handle", area);
    handle->SetSizeDelta({0, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* bar = barRect->gameObject()->AddComponent<Scrollbar>();
    bar->SetHandleRect(handle);
    scroll_->SetHorizontalScrollbar(bar);
    std::vector<Vector2> changes;
    scroll_->onValueChanged().Add([&](Vector2 v) { changes.push_back(v); });
    Step();
    EXPECT_FLOAT_EQ(0.2f, bar->size());
    EXPECT_FLOAT_EQ(0, bar->value());
    ASSERT_FALSE(changes.empty());
    bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(-100, X());
    changes.clear();
    Step();
    ASSERT_EQ(1u, changes.size());
    EXPECT_FLOAT_EQ(0.25f, changes[0].x);
    EXPECT_FLOAT_EQ(0.25f, bar->value());
    // Dragging the handle by 40 of the 80 px of travel moves half way on.
    const float handleCentre = 50 + 0.25f * 80 + 10;
    Drag({handleCentre, 15}, {{handleCentre + 20, 15}, {handleCentre + 40, 15}});
    EXPECT_NEAR(0.75f, bar->value(), 1e-4);
    EXPECT_NEAR(-300, X(), 0.05);
}

TEST_F(ScrollViewTest, AutoHideHidesABarThatIsNotNeeded) {
    RectTransform* barRect = MakeBox("Bar", canvas_->transform(), {50, 10}, {100, 10});
    auto* bar = barRect->gameObject()->AddComponent<Scrollbar>();
    scroll_->SetHorizontalScrollbar(bar);
    scroll_->SetHorizontalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHide);
    Step();
    EXPECT_TRUE(barRect->gameObject()->activeSelf());
    content_->SetSizeDelta({100, 50});
    Step();
    EXPECT_FALSE(barRect->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vantle::test
