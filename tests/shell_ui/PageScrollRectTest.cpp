#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "shell/ui/PageScrollRect.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Five pages of 100 x 50 in a 100 x 50 viewport at (50, 25) of the 200 x 100 screen: page k
// (from 1) rests at content x = -100 (k - 1), normalized position (k - 1) / 4.
class PageScrollRectTest : public UiFixture {
protected:
    PageScrollRectTest() {
        PageScrollRect::Register();
        canvas_ = MakeOverlayCanvas();
        MakeEventSystem();
        RectTransform* view = MakeBox("View", canvas_->transform(), {50, 25}, {100, 50});
        view->gameObject()->AddComponent<Image>();
        content_ = MakeBox("Content", view, {0, 0}, {500, 50});
        content_->gameObject()->AddComponent<Image>();
        pages_ = view->gameObject()->AddComponent<PageScrollRect>();
        pages_->SetContent(content_);
        pages_->SetVertical(false);
        pages_->SetPage(5);
    }

    float X() const { return content_->anchoredPosition().x; }

    void RestOnPage(int page) {
        content_->SetAnchoredPosition({-100.0f * static_cast<float>(page - 1), 0});
        Step();
    }

    // A finger drag: press at x, pass the drag threshold (the drag starts 12 px on), then
    // carry the content `travel` px further (negative: towards the next page), and lift.
    void DragBy(float travel) {
        const float start = 120, sign = travel < 0 ? -1.0f : 1.0f;
        MouseFrame({start, 50}, false);
        Press({start, 50});
        const float begun = start + 12 * sign;
        MouseFrame({begun, 50}, true);
        MouseFrame({begun + travel, 50}, true);
        Release({begun + travel, 50});
    }

    // Runs until the content rests within 0.01 of x (the glide's arrival distance).
    bool SettleAt(float x) {
        return RunUntil([&] { return pages_->targetPage() == 0 && std::abs(X() - x) < 0.01f; }, 300);
    }

    Canvas* canvas_;
    RectTransform* content_;
    PageScrollRect* pages_;
};

TEST_F(PageScrollRectTest, ADragMustPassAFifthOfAPageToTurnIt) {
    struct Case {
        float travel;      // px the content moves while dragged
        int expectedPage;  // where it comes to rest
    } cases[] = {
        {-15, 2},   // x = 1.15 towards the next page: back to page 2
        {-25, 3},   // x = 1.25: on to page 3
        {15, 2},    // x = 0.85 towards the previous page: back
        {25, 1},    // x = 0.75: on to page 1
        {-130, 4},  // more than a page: x = 2.3 is past page 3 by more than a fifth
    };
    for (const Case& c : cases) {
        RestOnPage(2);
        DragBy(c.travel);
        EXPECT_EQ(c.expectedPage, pages_->targetPage()) << c.travel;
        ASSERT_TRUE(SettleAt(-100.0f * static_cast<float>(c.expectedPage - 1))) << c.travel << " at " << X();
        EXPECT_NEAR(static_cast<float>(c.expectedPage - 1) / 4, pages_->horizontalNormalizedPosition(), 1e-3)
            << c.travel;
    }
}

TEST_F(PageScrollRectTest, ADragPastEitherEndSetsNoTargetAndSpringsBack) {
    RestOnPage(1);
    DragBy(30);  // pulled right past the start
    EXPECT_EQ(0, pages_->targetPage());
    EXPECT_TRUE(SettleAt(0)) << X();
    RestOnPage(5);
    DragBy(-30);
    EXPECT_EQ(0, pages_->targetPage());
    EXPECT_TRUE(SettleAt(-400)) << X();
}

TEST_F(PageScrollRectTest, WithOnePageItNeverSnaps) {
    pages_->SetPage(1);
    pages_->SetInertia(false);
    RestOnPage(2);
    DragBy(-25);
    EXPECT_EQ(0, pages_->targetPage());
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_FLOAT_EQ(-125, X());
}

TEST_F(PageScrollRectTest, WritingTargetPageGlidesThereAndClearsItOnArrival) {
    RestOnPage(1);
    std::vector<float> reported;
    pages_->onValueChanged().Add([&](Vector2 v) { reported.push_back(v.x); });
    pages_->SetTargetPage(3);
    int frames = 0;
    float last = X();
    while (pages_->targetPage() == 3 && frames < 300) {
        Step();
        ++frames;
        EXPECT_LE(X(), last + 1e-4f);  // always on towards page 3
        last = X();
    }
    EXPECT_EQ(0, pages_->targetPage());
    EXPECT_GT(frames, 5);
    EXPECT_LT(std::abs(X() + 200), 0.01f);  // cleared once within 0.01
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(last, X());  // and it stays there
    EXPECT_NEAR(0.5f, pages_->horizontalNormalizedPosition(), 1e-4);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(0.5f, reported.back(), 1e-4);
}

TEST_F(PageScrollRectTest, ANewDragCancelsAGlide) {
    RestOnPage(1);
    pages_->SetTargetPage(4);
    Step();
    Step();
    EXPECT_LT(X(), 0);  // under way
    MouseFrame({120, 50}, false);
    Press({120, 50});
    MouseFrame({108, 50}, true);  // the drag begins
    EXPECT_EQ(0, pages_->targetPage());
    const float held = X();
    MouseFrame({108, 50}, true);
    MouseFrame({108, 50}, true);
    EXPECT_FLOAT_EQ(held, X());  // held still: the glide no longer moves it
    EXPECT_GT(X(), -300);
    Release({108, 50});
}

TEST_F(PageScrollRectTest, PagesAlongTheVerticalAxisWhenOnlyVerticalMoves) {
    pages_->SetHorizontal(false);
    pages_->SetVertical(true);
    content_->SetSizeDelta({100, 250});  // five pages of 50
    content_->SetAnchoredPosition({0, 0});
    Step();
    pages_->SetTargetPage(2);
    ASSERT_TRUE(RunUntil([&] { return pages_->targetPage() == 0; }, 300));
    EXPECT_NEAR(0.25f, pages_->verticalNormalizedPosition(), 1e-3);
    EXPECT_NEAR(-50, content_->anchoredPosition().y, 0.01);
}

}  // namespace
}  // namespace vantle::test
