/*
 * Feeds scripted mouse, touch, button and axis input through the event system into UI objects, and
 * checks which handlers fire and in what order. Probes append lines such as "down:Target" to one
 * shared log, while buttons raise an int owned by the test. The frame helpers set the input state
 * and run the frame, so a test can read the log or the counters right after them. Tests that care
 * about later events clear the log once the hover is set up.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/AxisEventData.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;
using Log = std::vector<std::string>;

// Turns down hits on its object's graphic at any point, so the ray goes on to what lies behind.
class RefuseAll : public Behaviour, public ICanvasRaycastFilter {
    VANTLE_TYPE(RefuseAll, "Tests.RefuseAll")

public:
    bool IsRaycastLocationValid(Vector2, Camera*) override { return false; }
};

class PointerInputTest : public UiFixture {
protected:
    PointerInputTest() {
        canvas_ = MakeOverlayCanvas();
        module_ = MakeEventSystem();
    }

    // An image with a probe, spanning [position, position + size] of parent.
    EventProbe* MakeProbe(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        RectTransform* rt = MakeBox(name, parent, position, size);
        rt->gameObject()->AddComponent<Image>();
        // All probes write to the same log, which is what makes the order of events between
        // objects testable.
        return rt->gameObject()->AddComponent<EventProbe>(&log_);
    }

    // The handler keeps the pointer, so the int behind it must outlive the frames in which the
    // button can be clicked.
    Button* MakeButton(const std::string& name, Vector2 position, Vector2 size, int* clicks) {
        RectTransform* rt = MakeBox(name, canvas_->transform(), position, size);
        rt->gameObject()->AddComponent<Image>();
        auto* button = rt->gameObject()->AddComponent<Button>();
        button->onClick().Add([clicks] { ++*clicks; });
        return button;
    }

    // Hover, press, move to each point, release at the last one.
    void Drag(Vector2 from, std::initializer_list<Vector2> path) {
        // The first frame hovers with the button up, so the enter event is logged before the
        // press.
        MouseFrame(from, false);
        Press(from);
        Vector2 at = from;
        for (Vector2 p : path) {
            MouseFrame(p, true);
            at = p;
        }
        // With an empty path the release falls on the starting point.
        Release(at);
    }

    Canvas* canvas_;
    StandaloneInputModule* module_;
    Log log_;
};

TEST_F(PointerInputTest, ClickOnAButtonCallsOnClick) {
    int clicks = 0;
    int otherClicks = 0;
    MakeButton("Ok", {10, 10}, {40, 20}, &clicks);
    MakeButton("Cancel", {60, 10}, {40, 20}, &otherClicks);
    // The point is inside Ok, which spans x 10 to 50, and left of Cancel, which starts at 60.
    Click({20, 20});
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, otherClicks);
    Click({150, 80});  // nothing there
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(0, otherClicks);
}

TEST_F(PointerInputTest, ReleaseElsewhereIsNoClick) {
    int clicks = 0;
    MakeButton("Ok", {10, 10}, {40, 20}, &clicks);
    MouseFrame({20, 20}, false);
    Press({20, 20});
    Release({100, 80});
    EXPECT_EQ(0, clicks);
}

TEST_F(PointerInputTest, GraphicWithRaycastTargetOffOrRefusedByAFilterIsNotHit) {
    int clicks = 0;
    EventProbe* under = MakeProbe("Under", canvas_->transform(), {0, 0}, {100, 100});
    Button* button = MakeButton("Ok", {10, 10}, {40, 20}, &clicks);
    // The button was made after Under and so lies in front of it. With its image no longer a
    // target, the click passes through to Under.
    button->GetComponent<Image>()->SetRaycastTarget(false);
    Click({20, 20});
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(1, under->lastClickCount);

    button->GetComponent<Image>()->SetRaycastTarget(true);
    button->gameObject()->AddComponent<RefuseAll>();
    Click({20, 20});
    EXPECT_EQ(0, clicks);
    // Counted from the log because a quick second click raises lastClickCount instead of starting
    // again at 1. One click comes from each half of the test.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "click:Under"), 2);
}

TEST_F(PointerInputTest, DragBeyondTheThresholdBeginsDragsAndEndsWithoutAClick) {
    MakeProbe("Target", canvas_->transform(), {0, 0}, {100, 100});
    // The first move is 5 from the press and starts nothing. The second is 20 away, so begin and
    // the first drag come in that same frame, and the third point gives the second drag. On
    // release the drop goes to the object under the pointer, here the dragged one itself, and no
    // click follows.
    Drag({10, 10}, {{15, 10}, {30, 10}, {40, 12}});
    EXPECT_EQ((Log{"enter:Target", "down:Target", "potential:Target", "begin:Target", "drag:Target",
                   "drag:Target", "up:Target", "drop:Target", "end:Target"}),
              log_);
}

TEST_F(PointerInputTest, MovementWithinTheThresholdStillClicks) {
    MakeProbe("Target", canvas_->transform(), {0, 0}, {100, 100});
    // Distance is measured from the press point: 19 - 10 = 9 is still within the threshold, so the
    // release counts as a click.
    Drag({10, 10}, {{15, 10}, {19, 10}});
    EXPECT_EQ((Log{"enter:Target", "down:Target", "potential:Target", "up:Target", "click:Target"}), log_);
}

TEST_F(PointerInputTest, DragOntoAnotherObjectDropsThere) {
    MakeProbe("From", canvas_->transform(), {0, 0}, {50, 50});
    MakeProbe("To", canvas_->transform(), {100, 0}, {50, 50});
    // At x 120 the pointer is over To, and the hover change is logged before that frame's drag.
    // Drag, up and end stay with From, where the press began, while the drop goes to To.
    Drag({10, 10}, {{40, 10}, {120, 10}});
    EXPECT_EQ((Log{"enter:From", "down:From", "potential:From", "begin:From", "drag:From", "exit:From",
                   "enter:To", "drag:From", "up:From", "drop:To", "end:From"}),
              log_);
}

TEST_F(PointerInputTest, DraggingAParentCancelsThePressedChild) {
    int clicks = 0;
    EventProbe* list = MakeProbe("List", canvas_->transform(), {0, 0}, {200, 100});
    RectTransform* rt = MakeBox("Item", list->transform(), {10, 10}, {40, 20});
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<Button>()->onClick().Add([&] { ++clicks; });
    // Item's button takes the press, so List logs no down or up. List is still the drag handler
    // found above the item and receives the drag from potential to end. It logs an enter as well,
    // because hovering a child also enters its parents.
    Drag({20, 20}, {{60, 20}});
    EXPECT_EQ(0, clicks);
    EXPECT_EQ((Log{"enter:List", "potential:List", "begin:List", "drag:List", "drop:List", "end:List"}),
              log_);
}

TEST_F(PointerInputTest, QuickSecondPressOnTheSameTargetCountsAsADoubleClick) {
    EventProbe* probe = MakeProbe("Target", canvas_->transform(), {0, 0}, {100, 100});
    Click({10, 10});
    EXPECT_EQ(1, probe->lastClickCount);
    // The point has moved by 2, which does not break the run of clicks: the same target counts,
    // not the same spot.
    Click({12, 10});  // two frames later, well within 0.3 s
    EXPECT_EQ(2, probe->lastClickCount);
    Click({12, 10});
    EXPECT_EQ(3, probe->lastClickCount);
    // A pause of 0.31 s is just over the 0.3 s window, so the next click starts again at 1.
    Step(0.31);
    Click({12, 10});
    EXPECT_EQ(1, probe->lastClickCount);
}

TEST_F(PointerInputTest, PressOnAnotherTargetStartsCountingAgain) {
    EventProbe* a = MakeProbe("A", canvas_->transform(), {0, 0}, {50, 50});
    EventProbe* b = MakeProbe("B", canvas_->transform(), {100, 0}, {50, 50});
    Click({10, 10});
    Click({110, 10});
    EXPECT_EQ(1, b->lastClickCount);
    // Coming back to A starts at 1 too, although its first click was recent, because the click on
    // B came between.
    Click({10, 10});
    EXPECT_EQ(1, a->lastClickCount);
}

TEST_F(PointerInputTest, SecondFingerIsItsOwnPointer) {
    EventProbe* a = MakeProbe("A", canvas_->transform(), {0, 0}, {50, 50});
    EventProbe* b = MakeProbe("B", canvas_->transform(), {100, 0}, {50, 50});
    // Without this the mouse would be a pointer of its own and could add its hover events to the
    // log.
    input_->SetMousePresent(false);
    TouchFrame({MakeTouch(0, {10, 10}, TouchPhase::Began)});
    // Each touch frame lists the fingers that are still down as well. The resting finger on A adds
    // no lines of its own.
    TouchFrame({MakeTouch(0, {10, 10}, TouchPhase::Stationary), MakeTouch(1, {110, 10}, TouchPhase::Began)});
    EXPECT_EQ(1, b->lastPointerId);
    TouchFrame({MakeTouch(0, {10, 10}, TouchPhase::Stationary), MakeTouch(1, {110, 10}, TouchPhase::Ended)});
    // A lifted finger no longer hovers, so B gets an exit after its click, while A is still held
    // by the other finger.
    EXPECT_EQ((Log{"enter:A", "down:A", "potential:A", "enter:B", "down:B", "potential:B", "up:B", "click:B",
                   "exit:B"}),
              log_);
    TouchFrame({MakeTouch(0, {10, 10}, TouchPhase::Ended)});
    EXPECT_EQ(0, a->lastPointerId);
    EXPECT_EQ("exit:A", log_.back());
    EXPECT_EQ("click:A", log_[log_.size() - 2]);
    EXPECT_EQ(nullptr, module_->GetLastPointerEventData(0));  // a lifted finger's record is gone
}

TEST_F(PointerInputTest, TapWithinOneFrameClicksAndCancelledTouchDoesNot) {
    EventProbe* a = MakeProbe("A", canvas_->transform(), {0, 0}, {50, 50});
    input_->SetMousePresent(false);
    TouchFrame({MakeTouch(3, {10, 10}, TouchPhase::Ended)});  // new record and ended: pressed and released
    EXPECT_EQ(1, a->lastClickCount);
    log_.clear();
    TouchFrame({MakeTouch(4, {10, 10}, TouchPhase::Began)});
    // Cancelling releases the press and ends the hover, as the up and exit lines show, but it
    // makes no click.
    TouchFrame({MakeTouch(4, {10, 10}, TouchPhase::Canceled)});
    EXPECT_EQ((Log{"enter:A", "down:A", "potential:A", "up:A", "exit:A"}), log_);
}

TEST_F(PointerInputTest, ScrollBubblesUpToTheFirstHandler) {
    EventProbe* panel = MakeProbe("Panel", canvas_->transform(), {0, 0}, {100, 100});
    // Plain is hit first but has no scroll handler, so the event climbs to Panel.
    MakeBox("Plain", panel->transform(), {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    MouseFrame({10, 10}, false);
    // Drops the enter line of the hover frame, which leaves the scroll as the sole entry to
    // compare.
    log_.clear();
    input_->SetMouseScrollDelta({0, -1});
    MouseFrame({10, 10}, false);
    input_->SetMouseScrollDelta({0, 0});
    EXPECT_EQ(Log{"scroll:Panel"}, log_);
    MouseFrame({10, 10}, false);
    EXPECT_EQ(Log{"scroll:Panel"}, log_);  // no delta, no event
}

TEST_F(PointerInputTest, EnterAndExitFollowTheHierarchy) {
    EventProbe* parent = MakeProbe("Parent", canvas_->transform(), {0, 0}, {100, 100});
    MakeProbe("Left", parent->transform(), {0, 0}, {40, 40});
    MakeProbe("Right", parent->transform(), {50, 0}, {40, 40});
    MouseFrame({10, 10}, false);
    // Enter events run from the object under the pointer up through its parents.
    EXPECT_EQ((Log{"enter:Left", "enter:Parent"}), log_);
    log_.clear();
    MouseFrame({60, 10}, false);
    // Parent contains both children, so it stays entered while the pointer goes from one to the
    // other.
    EXPECT_EQ((Log{"exit:Left", "enter:Right"}), log_);
    log_.clear();
    // Right ends at y 40, so this point is over Parent alone and just the child is left.
    MouseFrame({60, 80}, false);
    EXPECT_EQ(Log{"exit:Right"}, log_);
    log_.clear();
    MouseFrame({150, 80}, false);
    EXPECT_EQ(Log{"exit:Parent"}, log_);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(PointerInputModule::kMouseLeftId));
}

TEST_F(PointerInputTest, NothingHappensWithoutFocus) {
    int clicks = 0;
    MakeButton("Ok", {10, 10}, {40, 20}, &clicks);
    Application::InjectFocus(false);
    Click({20, 20});
    EXPECT_EQ(0, clicks);
    Application::InjectFocus(true);
    Click({20, 20});
    // The click made without focus is dropped, not saved up: the count is 1 here and not 2.
    EXPECT_EQ(1, clicks);
}

TEST_F(PointerInputTest, PressSelectsTheButtonAndSubmitPressesIt) {
    int clicks = 0;
    Button* button = MakeButton("Ok", {10, 10}, {40, 20}, &clicks);
    Click({20, 20});
    EXPECT_EQ(button->gameObject(), EventSystem::current()->currentSelectedGameObject());
    // Submit goes to the selected object, so the button fires once more with no pointer involved.
    // The button state is cleared after the step so that later frames do not submit again.
    input_->SetButtonDown("Submit", true);
    Step();
    input_->SetButtonDown("Submit", false);
    EXPECT_EQ(2, clicks);
    Click({150, 80});  // pressing on nothing drops the selection
    EXPECT_EQ(nullptr, EventSystem::current()->currentSelectedGameObject());
}

// Counts the navigation moves it gets while selected.
class MoveCounter : public Behaviour, public IMoveHandler {
    VANTLE_TYPE(MoveCounter, "Tests.MoveCounter")

public:
    void OnMove(AxisEventData& e) override {
        ++moves;
        last = e.moveDir;
    }
    int moves = 0;
    MoveDirection last = MoveDirection::None;
};

TEST_F(PointerInputTest, HeldAxisMovesOnceThenRepeatsAfterTheDelay) {
    auto* counter = GameObject::Create("Menu")->AddComponent<MoveCounter>();
    // Moves go to the selected object, which needs no graphic and no canvas.
    EventSystem::current()->SetSelectedGameObject(counter->gameObject());
    input_->SetAxisRaw("Horizontal", -1);
    // The first move comes in the first frame in which the axis is held, without a delay.
    Step(0.05);
    EXPECT_EQ(1, counter->moves);
    EXPECT_EQ(MoveDirection::Left, counter->last);
    for (int i = 0; i < 8; ++i) Step(0.05);  // 0.4 s: within the 0.5 s repeat delay
    EXPECT_EQ(1, counter->moves);
    // This makes 0.4 + 0.15 = 0.55 s since the first move, past the 0.5 s delay.
    Step(0.15);
    EXPECT_EQ(2, counter->moves);
    Step(0.11);  // then 10 a second
    EXPECT_EQ(3, counter->moves);
    input_->SetAxisRaw("Horizontal", 0);
    input_->SetAxisRaw("Vertical", 0.3f);  // inside the dead zone
    Step(0.5);
    EXPECT_EQ(3, counter->moves);
}

TEST_F(PointerInputTest, DisabledModuleHandsOverToTheNextOne) {
    int clicks = 0;
    MakeButton("Ok", {10, 10}, {40, 20}, &clicks);
    // The second module gets its own input source, so what it does cannot come from input_, which
    // feeds the first.
    auto other = std::make_shared<ProgrammableInput>();
    auto* second = module_->gameObject()->AddComponent<StandaloneInputModule>();
    second->SetInputOverride(other);
    module_->SetEnabled(false);
    // The switch happens during a frame, so a step is needed before the second module is current
    // and can take the press.
    Step();
    EXPECT_EQ(second, EventSystem::current()->currentInputModule());
    other->SetMousePosition({20, 20});
    other->SetMouseButton(0, true, true);
    Step();
    // The press frame had the button held with its down edge; this one has it no longer held, with
    // its up edge.
    other->SetMouseButton(0, false, false, true);
    Step();
    EXPECT_EQ(1, clicks);
}

}  // namespace
}  // namespace vantle::test
