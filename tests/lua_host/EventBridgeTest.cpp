/*
 * Feeds pointer, cancel and raycast events to the Lua-facing components and checks which of them
 * reach the functions assigned from a script. Most tests call the trigger directly through Send;
 * one goes the whole way from simulated mouse input through the event system. The trigger
 * remembers the pointer that pressed it, so what is forwarded depends on the events before it.
 * Handlers write to a list of calls that keeps growing, which is why tests clear it before the
 * part they examine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LogType.h"
#include "engine/core/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/ProgrammableInput.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "engine/render/Camera.h"
#include "shell/lua/LuaCanvasRaycastFilter.h"
#include "shell/lua/LuaEventTrigger.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The events that Send can deliver. Failure traces print them as numbers from Down = 0 to Scroll =
// 7, so "6 from pointer 1" is an Exit.
enum class Pointer { Down, Up, Click, BeginDrag, Drag, EndDrag, Exit, Scroll };

// The constructor brings up Lua and a trigger with a recording handler for eight kinds of event,
// so a test body can send events straight away or replace single handlers.
class EventBridgeTest : public vantle::test::LuaHostFixture {
protected:
    EventBridgeTest() {
        Initialize();
        trigger_ = Engine::GameObject::Create("Button")->AddComponent<LuaEventTrigger>();
        // The script finds the trigger by its object's name, so the button has to exist already.
        // Both trigger and kept are Lua globals: later snippets reassign handlers through the
        // first and try to use event data after the event through the second.
        Run(R"lua(
            trigger = CS.Engine.GameObject.Find('Button'):GetComponent('LuaEventTrigger')
            for _, kind in ipairs({"BeginDrag", "Drag", "EndDrag", "PointerClick", "PointerDown", "PointerExit",
                                   "PointerUp", "Scroll"}) do
                trigger["OnLua" .. kind] = function(data) record(kind .. " " .. data.pointerId); kept = data end
            end)lua");
        // Removes whatever was recorded while Lua started up, so that tests see their own events
        // alone.
        ClearCalls();
    }

    // Calls the handler method directly, with new event data for each call and no event system
    // behind it. Nothing but the trigger's own state carries over from one call to the next.
    void Send(Pointer kind, int pointerId) {
        Engine::PointerEventData data(nullptr);
        data.pointerId = pointerId;
        switch (kind) {
            case Pointer::Down:
                trigger_->OnPointerDown(data);
                break;
            case Pointer::Up:
                trigger_->OnPointerUp(data);
                break;
            case Pointer::Click:
                trigger_->OnPointerClick(data);
                break;
            case Pointer::BeginDrag:
                trigger_->OnBeginDrag(data);
                break;
            case Pointer::Drag:
                trigger_->OnDrag(data);
                break;
            case Pointer::EndDrag:
                trigger_->OnEndDrag(data);
                break;
            case Pointer::Exit:
                trigger_->OnPointerExit(data);
                break;
            case Pointer::Scroll:
                trigger_->OnScroll(data);
                break;
        }
    }
    // Counts lines whose whole message is equal, not those that merely contain it. This keeps
    // "OnPointerExit 1" apart from "OnPointerExit returned 1".
    int LinesWith(Engine::LogType type, const std::string& message) const {
        int count = 0;
        for (const auto& line : LinesOfType(type)) count += line.message == message;
        return count;
    }

    LuaEventTrigger* trigger_ = nullptr;
};

// One step of a sequence: the event, the pointer it comes from, and the call expected in Lua. A
// null means that the event must be dropped.
struct PointerCase {
    Pointer kind;
    int pointerId;
    const char* forwarded;  // what reaches Lua, or null
};

TEST_F(EventBridgeTest, TheTriggerFollowsThePointerThatPressedIt) {
    // The rows run in order on one trigger and depend on each other. Pointer 0 presses first, so
    // drags, clicks, exits and releases of pointer 1 are dropped, and its Up doesn't end the
    // press. After pointer 0's own Up, its Click and Exit still get through, because the trigger
    // goes on following the pointer that pressed it last.
    const PointerCase cases[] = {
        {Pointer::Down, 0, "PointerDown 0"},
        {Pointer::Down, 1, nullptr},  // a second finger while the first is held
        {Pointer::Drag, 1, nullptr},
        {Pointer::BeginDrag, 0, "BeginDrag 0"},
        {Pointer::Drag, 0, "Drag 0"},
        {Pointer::EndDrag, 0, "EndDrag 0"},
        {Pointer::Click, 1, nullptr},
        {Pointer::Scroll, 1, "Scroll 1"},  // any pointer scrolls
        {Pointer::Exit, 1, nullptr},
        {Pointer::Up, 1, nullptr},
        {Pointer::Up, 0, "PointerUp 0"},
        {Pointer::Click, 0, "PointerClick 0"},
        {Pointer::Exit, 0, "PointerExit 0"},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " from pointer " << c.pointerId);
        ClearCalls();
        Send(c.kind, c.pointerId);
        if (c.forwarded) {
            EXPECT_THAT(Calls(), ElementsAre(c.forwarded));
        } else {
            EXPECT_THAT(Calls(), IsEmpty());
        }
    }
    EXPECT_FALSE(trigger_->m_bPressed);
    EXPECT_EQ(LinesWith(Engine::LogType::Log, "LuaEventTrigger OnPointerExit 1"), 1);
    // A dropped exit is logged twice, once on arrival and once as returned. The forwarded exit of
    // pointer 0 has the first line alone.
    EXPECT_EQ(LinesWith(Engine::LogType::Log, "LuaEventTrigger OnPointerExit returned 1"), 1);
    EXPECT_EQ(LinesWith(Engine::LogType::Log, "LuaEventTrigger OnPointerExit 0"), 1);
    EXPECT_EQ(LinesWith(Engine::LogType::Log, "LuaEventTrigger OnPointerExit returned 0"), 0);
}

// Through the event system, as a user, a replay or a test driver taps: the click follows the
// release of a press on the same object, and reaches Lua.
TEST_F(EventBridgeTest, ATapThroughTheEventSystemReachesTheClickHandler) {
    Engine::UIComponents::Register();
    Engine::Screen::SetResolution(200, 100);
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    Engine::GameObject* tap = Engine::GameObject::Create("Tap", canvas->AddComponent<Engine::RectTransform>());
    auto* rect = tap->AddComponent<Engine::RectTransform>();
    // Anchors and pivot at zero put the 50 by 50 square in the bottom left corner of the 200 by
    // 100 screen. Points (10, 10) and (12, 10) are inside it, (150, 80) is outside.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({50, 50});
    // Gives the raycaster a graphic to hit; the trigger has no surface of its own.
    tap->AddComponent<Engine::Image>();
    tap->AddComponent<LuaEventTrigger>();
    Run(R"lua(
        local tap = CS.Engine.GameObject.Find('Tap'):GetComponent('LuaEventTrigger')
        for _, kind in ipairs({"PointerDown", "PointerUp", "PointerClick"}) do
            tap["OnLua" .. kind] = function() record(kind) end
        end)lua");
    auto input = std::make_shared<Engine::ProgrammableInput>();
    Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    events->AddComponent<Engine::StandaloneInputModule>()->SetInputOverride(input);
    // Sets the mouse state and runs one step, so each call is one frame of input. held is the
    // state of the button, while down and up mark the frame in which it changes.
    const auto frame = [&](Engine::Vector2 at, bool held, bool down, bool up) {
        input->SetMousePosition(at);
        input->SetMouseButton(0, held, down, up);
        Step();
    };
    // A frame with the pointer resting on the square and no button pressed, so that the press that
    // follows is a change; what it records is cleared.
    frame({10, 10}, false, false, false);
    ClearCalls();
    frame({10, 10}, true, true, false);
    // The pointer has moved by two units between press and release but is still over the same
    // object, so this counts as a click.
    frame({12, 10}, false, false, true);
    EXPECT_THAT(Calls(), ElementsAre("PointerDown", "PointerUp", "PointerClick"));

    ClearCalls();  // released elsewhere: no click
    frame({10, 10}, true, true, false);
    // The release lands outside the square. The pressed object still gets its PointerUp, but no
    // click.
    frame({150, 80}, false, false, true);
    EXPECT_THAT(Calls(), ElementsAre("PointerDown", "PointerUp"));
}

TEST_F(EventBridgeTest, UpWithoutDownIsReportedAndStillForwarded) {
    // Pointer 0 never pressed the trigger. The event is passed on all the same, so a Lua handler
    // may see an Up without a Down, and the error in the log is the sign of it.
    Send(Pointer::Up, 0);
    EXPECT_THAT(Calls(), ElementsAre("PointerUp 0"));
    EXPECT_EQ(LinesWith(Engine::LogType::Error, "should not happen"), 1);
}

TEST_F(EventBridgeTest, TheBaseTriggersEntriesFireOnlyForEventsLuaDoesNotTakeOver) {
    int downs = 0;
    int enters = 0;
    // The fixture has set a Lua handler for PointerDown, which takes the place of this entry.
    // PointerEnter has none, so its entry fires.
    trigger_->Add(Engine::EventTriggerType::PointerDown).Add([&](Engine::BaseEventData&) { ++downs; });
    trigger_->Add(Engine::EventTriggerType::PointerEnter).Add([&](Engine::BaseEventData&) { ++enters; });
    Engine::PointerEventData data(nullptr);
    trigger_->OnPointerDown(data);
    trigger_->OnPointerEnter(data);
    trigger_->OnCancel(data);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(LinesWith(Engine::LogType::Log, "LuaEventTrigger OnCancel "), 1);
}

// The handler writes the engine's own data (cancelling a click takes effect); kept past the event
// it is refused with a clear error rather than read stale or freed.
TEST_F(EventBridgeTest, HandlersGetTheLiveEventDataForTheLengthOfTheEvent) {
    // Replaces the recording handler with one that writes to the event data and keeps it in a
    // global after returning.
    Run("trigger.OnLuaPointerDown = function(data) data.eligibleForClick = false; data.clickCount = 3; kept = data end");
    Engine::PointerEventData data(nullptr);
    data.eligibleForClick = true;
    trigger_->OnPointerDown(data);
    EXPECT_FALSE(data.eligibleForClick);
    EXPECT_EQ(data.clickCount, 3);
    // pcall turns the error into a value, so the script ends normally and hands the message to the
    // test.
    const std::string error = Eval<std::string>("local ok, e = pcall(function() return kept.pointerId end); return e");
    EXPECT_THAT(error, testing::HasSubstr("lent for the length of one call"));
    // Refusing the old data must not spoil later events. Scrolling needs no press, so pointer 9
    // gets through.
    Send(Pointer::Scroll, 9);  // each event lends its own
    EXPECT_THAT(Calls(), testing::Contains("Scroll 9"));
}

TEST_F(EventBridgeTest, ClearingAndTeardownDropTheHandlers) {
    Run("trigger:ClearLuaEvent()");
    Send(Pointer::Scroll, 0);
    EXPECT_THAT(Calls(), IsEmpty());
    // Clearing isn't final: a handler can be assigned again afterwards, and this is the one that
    // the teardown below has to drop.
    Run("trigger.OnLuaScroll = function() record('scroll') end");
    Send(Pointer::Down, 0);
    // Ends the press that the Down began without an Up having arrived.
    trigger_->ResetPressedState();
    EXPECT_FALSE(trigger_->m_bPressed);
    // Disabling the manager tears Lua down and records "LuaDestroy". The scroll sent afterwards
    // adds nothing, as its handler is gone.
    manager_->SetEnabled(false);
    Send(Pointer::Scroll, 0);
    EXPECT_THAT(Calls(), ElementsAre("LuaDestroy"));
}

TEST_F(EventBridgeTest, TheRaycastFilterAsksLuaOrAnswersItsDefault) {
    auto* filter = Engine::GameObject::Create("Hole")->AddComponent<LuaCanvasRaycastFilter>();
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    // With no Lua function set, the answer is defaultValid, which starts out as true.
    EXPECT_TRUE(filter->IsRaycastLocationValid({5, 5}, nullptr));
    filter->defaultValid = false;
    EXPECT_FALSE(filter->IsRaycastLocationValid({5, 5}, nullptr));
    // Records its arguments, then answers in two ways: with the number 1 for x above 100 and
    // otherwise with the comparison x > 10. A null camera arrives as nil and is recorded as
    // "none".
    Run("local filter = CS.Engine.GameObject.Find('Hole'):GetComponent('LuaCanvasRaycastFilter'); "
        "filter.OnLuaIsRaycastLocationValid = function(x, y, camera) "
        "  record(x .. ',' .. y .. ' ' .. (camera and camera.gameObject.name or 'none')); "
        "  if x > 100 then return 1 end; return x > 10 end");
    EXPECT_TRUE(filter->IsRaycastLocationValid({20, 5}, camera));
    EXPECT_FALSE(filter->IsRaycastLocationValid({5, 6}, nullptr));
    EXPECT_TRUE(filter->IsRaycastLocationValid({200, 0}, nullptr));  // any true value
    EXPECT_THAT(Calls(), ElementsAre("20.0,5.0 Camera", "5.0,6.0 none", "200.0,0.0 none"));
    manager_->SetEnabled(false);  // teardown disposes the filter's Lua function
    // The function would have said yes to x = 20. The answer is false because the filter is back
    // to defaultValid, set to false above.
    EXPECT_FALSE(filter->IsRaycastLocationValid({20, 5}, nullptr));
}

}  // namespace
