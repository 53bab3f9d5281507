/*
 * Drives the shared DeviceInput with raw mouse and touch events and checks what a frame then reads
 * from it. Injected events stay unseen until the next Step, which applies them together, so the
 * tests inject first, step, then read. The last test puts an EventSystem and a
 * StandaloneInputModule without an input override on top, so the same events travel on through the
 * canvas to a button's click count.
 */
#include <gtest/gtest.h>

#include "engine/input/DeviceInput.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class DeviceInputTest : public UiFixture {
protected:
    DeviceInput& device_ = DeviceInput::Current();
};

TEST_F(DeviceInputTest, EventsTakeEffectTogetherInTheNextFrame) {
    Step();
    device_.MoveMouse({5, 6});
    device_.PressMouseButton(0);
    EXPECT_FALSE(device_.GetMouseButton(0));  // this frame is already latched
    Step();
    EXPECT_TRUE(device_.GetMouseButtonDown(0));
    EXPECT_TRUE(device_.GetMouseButton(0));
    EXPECT_EQ(Vector2(5, 6), device_.mousePosition());
    Step();
    EXPECT_FALSE(device_.GetMouseButtonDown(0));  // an edge lasts one frame
    EXPECT_TRUE(device_.GetMouseButton(0));
    device_.ReleaseMouseButton(0);
    device_.PressMouseButton(1);
    device_.ReleaseMouseButton(1);  // both inside one frame
    // Scrolls within one frame add up: 1 + 2 reads as 3 after the step, and the frame after that
    // reads 0 again.
    device_.Scroll({0, 1});
    device_.Scroll({0, 2});
    Step();
    EXPECT_TRUE(device_.GetMouseButtonUp(0));
    EXPECT_FALSE(device_.GetMouseButton(0));
    // Button 1 went down and up between two steps, so both edges show in the same frame while the
    // held state is already false.
    EXPECT_TRUE(device_.GetMouseButtonDown(1));
    EXPECT_TRUE(device_.GetMouseButtonUp(1));
    EXPECT_FALSE(device_.GetMouseButton(1));
    EXPECT_EQ(Vector2(0, 3), device_.mouseScrollDelta());
    Step();
    EXPECT_EQ(Vector2(0, 0), device_.mouseScrollDelta());
}

TEST_F(DeviceInputTest, TouchesGoThroughTheirPhases) {
    device_.BeginTouch(7, {10, 10});
    Step();
    ASSERT_EQ(1, device_.touchCount());
    EXPECT_EQ(TouchPhase::Began, device_.GetTouch(0).phase);
    Step();
    EXPECT_EQ(TouchPhase::Stationary, device_.GetTouch(0).phase);
    device_.MoveTouch(7, {15, 12});
    Step();
    EXPECT_EQ(TouchPhase::Moved, device_.GetTouch(0).phase);
    // The delta runs from the position of the frame before: (15, 12) less (10, 10) is (5, 2).
    EXPECT_EQ(Vector2(5, 2), device_.GetTouch(0).deltaPosition);
    device_.EndTouch(7, {15, 12});
    device_.BeginTouch(8, {1, 1});
    device_.EndTouch(8, {1, 1});  // a tap inside one frame shows as ended
    Step();
    ASSERT_EQ(2, device_.touchCount());
    EXPECT_EQ(TouchPhase::Ended, device_.GetTouch(0).phase);
    EXPECT_EQ(TouchPhase::Ended, device_.GetTouch(1).phase);
    // Ended touches stay listed for one frame so that readers see the phase; this step drops them.
    Step();
    EXPECT_EQ(0, device_.touchCount());
}

TEST_F(DeviceInputTest, TheEventSystemReadsTheDeviceByDefault) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* rt = MakeBox("Ok", canvas->transform(), {10, 10}, {40, 20});
    rt->gameObject()->AddComponent<Image>();
    int clicks = 0;
    rt->gameObject()->AddComponent<Button>()->onClick().Add([&] { ++clicks; });
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    go->AddComponent<StandaloneInputModule>();
    Step();
    device_.MoveMouse({20, 20});
    device_.PressMouseButton(0);
    Step();
    device_.ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(1, clicks);
    // The box spans x 10 to 50 and y 10 to 30, so this tap lands on it, and a touch that begins
    // and ends in one frame still makes a full click.
    device_.BeginTouch(1, {30, 25});
    device_.EndTouch(1, {30, 25});
    Step();
    EXPECT_EQ(2, clicks);
}

}  // namespace
}  // namespace vantle::test
