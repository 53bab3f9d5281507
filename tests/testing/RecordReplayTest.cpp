/*
 * Records mouse gestures on a small UI scene as lines of JSON and replays them through the event
 * system. A typical test calls Record, splits the text with Lines, changes the scene or the lines,
 * and calls Replay, which steps frames until the outcome arrives. OVInputManager is one instance
 * for the whole process and exchanges the event system's input module while it works, so its state
 * must be settled before the next test. Some tests add a Lua script that receives the replayer's
 * reports; the last two check path comparison and the line format alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/assets/TextAsset.h"
#include "scripting/lua/Stack.h"
#include "shell/lua/LuaManager.h"
#include "shell/testing/OVInputManager.h"
#include "shell/testing/OVInputModule.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

using namespace Engine;
using TestInput::OVInputEvent;
using TestInput::OVInputManager;

// Takes only lines that end in a newline: "a\nb\n" gives two, "a\nb" gives one. An unfinished last
// line would therefore show up as a wrong count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines.push_back(text.substr(start, nl - start));
    }
    return lines;
}

// "/UIRoot(Clone)" with a camera and a screen-space camera canvas the size of the screen, a
// button and a board with a drag probe.
class RecordReplayTest : public vantle::test::UiFixture {
protected:
    RecordReplayTest() {
        GameObject* root = GameObject::Create("UIRoot(Clone)");
        GameObject* cameraObject = GameObject::Create("Camera", root->transform());
        // The camera looks at the middle of the scene. An orthographic size is half the visible
        // height, hence kScreenHeight / 2 below.
        cameraObject->transform()->SetLocalPosition({100, 50, -10});
        camera_ = cameraObject->AddComponent<Camera>();
        camera_->SetOrthographic(true);
        camera_->SetOrthographicSize(kScreenHeight / 2.0f);
        RectTransform* canvasRect = MakeRect("Canvas", root->transform());
        canvas_ = canvasRect->gameObject()->AddComponent<Canvas>();
        canvas_->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        canvas_->SetWorldCamera(camera_);
        canvas_->SetPlaneDistance(5);
        canvasRect->gameObject()->AddComponent<GraphicRaycaster>();
        canvas_->UpdateRootTransform();
        // The box starts at (20, 20) and is 40 wide and high, so the clicks at (40, 40) hit its
        // middle.
        RectTransform* button = MakeBox("Button", canvasRect, {20, 20}, {40, 40});
        button->gameObject()->AddComponent<Image>();
        button->gameObject()->AddComponent<Button>()->onClick().Add([this] {
            ++clicks_;
            clickTimes_.push_back(Time::unscaledTime());
        });
        // Starts at x = 100, beside the button, so a drag from (120, 50) to (170, 50) stays on the
        // board.
        RectTransform* board = MakeBox("Board", canvasRect, {100, 0}, {100, 100});
        board->gameObject()->AddComponent<Image>();
        board->gameObject()->AddComponent<vantle::test::EventProbe>(&probe_);
        MakeEventSystem();
    }

    // The manager outlives the fixture, so a recording still running would reach into the next
    // test. The result is ignored because usually none is running.
    ~RecordReplayTest() override { OVInputManager::Instance().StopRecord(); }

    // Presses, moves in equal steps with the button held, and releases. From x = 120 to 170 in 5
    // steps the frames are at 130, 140, 150, 160 and 170, so the pointer has already arrived when
    // it is released.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MouseFrame(from + (to - from) * (static_cast<float>(i) / steps), true);
        Release(to);
    }

    // Plays the gestures while recording and returns one text per gesture, each made of several
    // lines. The recording has to stop before the return, since its callback writes into a local
    // variable.
    std::vector<std::string> Record(const std::function<void()>& play) {
        std::vector<std::string> gestures;
        EXPECT_TRUE(OVInputManager::Instance().StartRecord([&](std::string text) { gestures.push_back(text); }));
        Step();  // the event system switches modules in this frame
        play();
        EXPECT_TRUE(OVInputManager::Instance().StopRecord());
        clicks_ = 0;  // only the replay's clicks count from here
        clickTimes_.clear();
        return gestures;
    }

    // On success the message is empty, or holds the corrected lines if a path was repaired. On
    // failure it gives the reason.
    struct Outcome {
        bool result = false;
        std::string message;
    };
    // Returns nothing if the replay has not ended within the given frames. These and dt set the
    // engine time allowed: 600 frames of 1/60 s are 10 s, 400 of 0.1 s are 40 s.
    std::optional<Outcome> Replay(const std::vector<std::string>& lines, double dt = 1.0 / 60.0, int frames = 600) {
        std::optional<Outcome> outcome;
        EXPECT_TRUE(OVInputManager::Instance().StartReplay(
            lines, [&](bool result, std::string message) { outcome = Outcome{result, message}; }));
        RunUntil([&] { return outcome.has_value(); }, frames, dt);
        if (!outcome) {
            // A replay that never ends gives no message of its own, so the captured log is put
            // into the test output.
            for (const auto& line : log_) ADD_FAILURE() << line.message;
        }
        return outcome;
    }

    // A click on the button recorded, then the button moved one level deeper (into "Panel"):
    // the recorded line, which still names the old path.
    std::vector<std::string> ClickThenMoveTheButtonDeeper() {
        const auto gestures = Record([&] { Click({40, 40}); });
        // The ASSERT macros cannot be used in a function that returns a value. The empty list
        // signals the failure, and the callers assert on it.
        if (gestures.size() != 1) return {};
        RectTransform* panel = MakeBox("Panel", canvas_->transform(), {0, 0}, {200, 100});
        GameObject::Find("/UIRoot(Clone)/Canvas/Button")->transform()->SetParent(panel, false);
        return Lines(gestures[0]);
    }

    // The Lua side the driver talks to: the demo game's "AutoTestingServer" script, reached
    // through HostCallLuaMethod as in the game's entry script.
    void StartLua() {
        std::ifstream file(DEMO_LUA_DIR "/AutoTestingServer.lua.bytes");
        std::stringstream source;
        source << file.rdbuf();
        // Also catches a file that could not be opened, as its text is empty too. A failed
        // assertion leaves this function, not the test that called it.
        ASSERT_FALSE(source.str().empty());
        entry_ = std::make_shared<TextAsset>("LuaEntry", R"lua(
function LuaUpdate() end
function LuaFixedUpdate() end
function LuaLateUpdate() end
function LuaDestroy() end
function LuaOnApplicationFocus() end
function LuaOnApplicationPause() end
function CreateLuaComponentByName() return nil end
function HostCallLuaMethod(scriptName, funcName, argv)
    return require(scriptName)[funcName](table.unpack(argv, 1, #argv))
end
function Awake() end
)lua");
        lua_ = GameObject::Create("[LuaManager]")->AddComponent<LuaManager>();
        // The manager gets a plain pointer, so the member entry_ holds the text while the test
        // runs.
        lua_->LuaEntry = entry_.get();
        lua_->Initialize(std::make_shared<const LuaManager::LuaAssetsMap>(
            LuaManager::LuaAssetsMap{{"Assets/Scripts/Lua/AutoTestingServer.lua.bytes", source.str()}}));
    }

    // What the replayer sent to the script's UpdateLog.
    std::vector<std::string> DriverLog() {
        // require returns the already loaded module, hence the same log table the replayer's calls
        // have filled. It is put into a global so that it can be fetched by name.
        lua_->luaEnv()->DoString("driverLog = require('AutoTestingServer').log", "test");
        lua_State* L = lua_->luaEnv()->state();
        lua_getglobal(L, "driverLog");
        // The list is copied into C++ strings before the pop, which leaves the Lua stack as it
        // was.
        auto lines = Scripting::Stack<std::vector<std::string>>::Get(L, -1);
        lua_pop(L, 1);
        return lines;
    }

    std::shared_ptr<TextAsset> entry_;
    LuaManager* lua_ = nullptr;
    Camera* camera_ = nullptr;
    Canvas* canvas_ = nullptr;
    int clicks_ = 0;
    std::vector<float> clickTimes_;
    std::vector<std::string> probe_;
};

TEST_F(RecordReplayTest, TapAndDragAreRecordedAsGesturesOfLines) {
    const auto gestures = Record([&] {
        Click({40, 40});
        Drag({120, 50}, {170, 50}, 5);
    });
    ASSERT_EQ(gestures.size(), 2u);
    const auto tap = Lines(gestures[0]);
    ASSERT_EQ(tap.size(), 2u);
    const auto press = OVInputEvent::FromJson(tap[0]);
    const auto release = OVInputEvent::FromJson(tap[1]);
    EXPECT_EQ(press->state, "pressed");
    EXPECT_EQ(press->path, "/UIRoot(Clone)/Canvas/Button");
    EXPECT_EQ(press->camera, "/UIRoot(Clone)/Camera");
    EXPECT_EQ(release->state, "released");
    EXPECT_EQ(release->path, press->path);
    // The release carries its own position, but for a tap it must equal that of the press.
    EXPECT_FLOAT_EQ(release->position.x, press->position.x);  // released where it was pressed
    // Compared as text, because the order of the fields matters here as well: the id comes first
    // and starts at 1.
    EXPECT_EQ(tap[0].rfind("{\"id\":1,\"time\":", 0), 0u) << tap[0];

    const auto drag = Lines(gestures[1]);
    // The five mouse moves are reduced to two drag lines, so the length of a recording does not
    // grow with the number of frames.
    ASSERT_EQ(drag.size(), 4u) << gestures[1];  // press, first drag, final drag, release
    EXPECT_EQ(OVInputEvent::FromJson(drag[0])->state, "pressed");
    for (int i : {1, 2}) {
        const auto d = OVInputEvent::FromJson(drag[static_cast<std::size_t>(i)]);
        EXPECT_EQ(d->state, "dragging");
        // The comma belongs to the search text: without it 0.012 would match too.
        EXPECT_NE(drag[static_cast<std::size_t>(i)].find("\"time\":0.01,"), std::string::npos);
    }
    EXPECT_EQ(OVInputEvent::FromJson(drag[3])->state, "released");
    EXPECT_EQ(OVInputEvent::FromJson(drag[3])->path, "/UIRoot(Clone)/Canvas/Board");
}

TEST_F(RecordReplayTest, SceneTakesClicks) {
    // Tries the scene without recorder or replayer, so that a fault in the layout can be told from
    // one in the recording.
    Click({40, 40});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(RecordReplayTest, IgnoredPathIsNotRecorded) {
    // The lock is added last and covers the button, so it is the object hit by the click. The
    // click is then not recorded at all, rather than being credited to the button beneath.
    RectTransform* lock = MakeBox("EventLock", canvas_->transform(), {0, 0}, {200, 100});
    lock->gameObject()->AddComponent<Image>();
    EXPECT_TRUE(Record([&] { Click({40, 40}); }).empty());
}

TEST_F(RecordReplayTest, ReplayAtGameSpeedTwoClicksAfterHalfTheWait) {
    const auto gestures = Record([&] { Click({40, 40}); });
    ASSERT_EQ(gestures.size(), 1u);
    auto lines = Lines(gestures[0]);
    auto press = OVInputEvent::FromJson(lines[0]);
    // The time of a line is the wait before its event. One second at game speed 2 becomes half a
    // second, which the check on clickTimes_ measures with a margin of six frames.
    press->time = 1.0f;
    lines[0] = press->ToJson();
    OVInputManager::Instance().GameSpeedForTest = 2;
    const float start = Time::unscaledTime();
    const auto outcome = Replay(lines);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result) << outcome->message;
    EXPECT_EQ(outcome->message, "");  // nothing repaired
    ASSERT_EQ(clicks_, 1);
    EXPECT_NEAR(clickTimes_[0] - start, 0.5f, 0.1f);
    // The speed belongs to the shared manager; the replay sets it back to 1 when it ends, so it
    // does not affect later replays.
    EXPECT_EQ(OVInputManager::Instance().GameSpeedForTest, 1);
    // The standard module is back.
    EXPECT_TRUE(GameObject::Find("EventSystem")->GetComponent<StandaloneInputModule>()->enabled());
    EXPECT_EQ(GameObject::Find("EventSystem")->GetComponent<TestInput::OVInputModule>(), nullptr);
}

TEST_F(RecordReplayTest, DragIsReplayedThroughTheEventSystem) {
    const auto gestures = Record([&] { Drag({120, 50}, {170, 50}, 5); });
    ASSERT_EQ(gestures.size(), 1u);
    // The probe also noted the drag made while recording; those entries would satisfy the checks
    // below without any replay.
    probe_.clear();
    const auto outcome = Replay(Lines(gestures[0]));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result) << outcome->message;
    // Looks for the two ends of the drag only, as the number of move events between them depends
    // on the frames.
    EXPECT_NE(std::find(probe_.begin(), probe_.end(), "begin:Board"), probe_.end());
    EXPECT_NE(std::find(probe_.begin(), probe_.end(), "end:Board"), probe_.end());
}

TEST_F(RecordReplayTest, TargetMovedOneLevelDeeperIsRepaired) {
    const std::vector<std::string> lines = ClickThenMoveTheButtonDeeper();
    ASSERT_FALSE(lines.empty());
    // Large steps of 0.1 s let the waits of a repair pass in few frames: 300 of them give 30 s of
    // engine time.
    const auto outcome = Replay(lines, 0.1, 300);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result) << outcome->message;
    EXPECT_EQ(clicks_, 1);
    // After a repair the message holds the whole gesture again, press and release, so it can
    // replace the old recording.
    const auto repaired = Lines(outcome->message);
    ASSERT_EQ(repaired.size(), 2u);
    EXPECT_EQ(OVInputEvent::FromJson(repaired[0])->path, "/UIRoot(Clone)/Canvas/Panel/Button");
}

TEST_F(RecordReplayTest, ChangedItemIndexIsRefused) {
    // Lies on the same spot as the button and was added later, so it takes the click; the path
    // check below makes sure of that.
    RectTransform* item = MakeBox("Item3", canvas_->transform(), {20, 20}, {40, 40});
    item->gameObject()->AddComponent<Image>();
    const auto gestures = Record([&] { Click({40, 40}); });
    ASSERT_EQ(gestures.size(), 1u);
    ASSERT_EQ(OVInputEvent::FromJson(Lines(gestures[0])[0])->path, "/UIRoot(Clone)/Canvas/Item3");
    // The object stays in place and only a digit of its name changes. Such a neighbour must not be
    // taken for the target, since list items often differ in nothing but their number.
    item->gameObject()->SetName("Item4");
    const auto outcome = Replay(Lines(gestures[0]), 0.1, 400);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result);
    EXPECT_EQ(outcome->message, "Cannot find /UIRoot(Clone)/Canvas/Item3.");
}

// The missed target is retried every 2 s of game time (three times), stepped back to its press
// once (UpdateLog tells the driver), retried three times more, then the replay ends: about 14 s
// of the engine's clock, stepped here in tenths of a second.
TEST_F(RecordReplayTest, StepBackIsReportedThroughUpdateLogThenTheReplayEnds) {
    // The script must be loaded before the replay, because the reports are sent to it while the
    // replay runs.
    StartLua();
    RectTransform* item = MakeBox("Item3", canvas_->transform(), {20, 20}, {40, 40});
    item->gameObject()->AddComponent<Image>();
    const auto gestures = Record([&] { Click({40, 40}); });
    ASSERT_EQ(gestures.size(), 1u);
    item->gameObject()->SetName("Item4");
    const float start = Time::unscaledTime();
    // 400 frames of 0.1 s allow 40 s, so the replay has to end by its own rules and not by the
    // limit.
    const auto outcome = Replay(Lines(gestures[0]), 0.1, 400);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result);
    EXPECT_EQ(outcome->message, "Cannot find /UIRoot(Clone)/Canvas/Item3.");
    EXPECT_NEAR(Time::unscaledTime() - start, 14.0f, 1.0f);
    // The list has a single entry: the step back is reported, the plain retries are not. The same
    // text also goes to the engine's log, with a prefix.
    EXPECT_EQ(DriverLog(), (std::vector<std::string>{"[WARNNING] Retry simulate event: id=1 !!!"}));
    EXPECT_TRUE(Logged("[AutoTesting] [WARNNING] Retry simulate event: id=1 !!!"));
}

TEST_F(RecordReplayTest, RepairedPathIsReportedThroughUpdateLog) {
    StartLua();
    const std::vector<std::string> lines = ClickThenMoveTheButtonDeeper();
    ASSERT_FALSE(lines.empty());
    const auto outcome = Replay(lines, 0.1, 300);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->result) << outcome->message;
    // The press and the release name the same old path, yet the change is reported once, with the
    // old and the new path on lines of their own.
    EXPECT_EQ(DriverLog(), (std::vector<std::string>{"[WARNNING] id=1 change path;\nbefore:/UIRoot(Clone)/Canvas/Button"
                                                     "\nafter:/UIRoot(Clone)/Canvas/Panel/Button"}));
}

TEST(ComparePathTest, Cases) {
    struct Case {
        const char* path;
        const char* candidate;
        bool same;
    };
    // The empty part before the first slash counts, so "/A/B/C/D/E" has six parts. Four of six
    // (0.67) are too few and five of six (0.83) are enough. In the first case the inserted "Panel"
    // leaves four of five (0.8), which still passes. A different digit refuses the pair although
    // three of four parts agree, and an empty candidate never matches here.
    const Case cases[] = {
        {"/UIRoot(Clone)/Canvas/Button", "/UIRoot(Clone)/Canvas/Panel/Button", true},
        {"/UIRoot(Clone)/Canvas/Item3", "/UIRoot(Clone)/Canvas/Item4", false},  // a digit differs
        {"/A/B/C/D/E", "/A/B/C/X/Y", false},                                    // 4 of 6 match
        {"/A/B/C/D/E", "/A/B/C/D/Z", true},                                     // 5 of 6
        {"/A/B", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OVInputManager::Instance().ComparePath(c.path, c.candidate), c.same) << c.path << " ~ " << c.candidate;
    }
}

TEST(OVInputEventTest, LineRoundTripAndBrokenLines) {
    // The line leaves out camera, handlerPath, y and z. They are filled with empty text and zero,
    // and ToJson writes them out, so the result is longer than the input.
    const auto e = OVInputEvent::FromJson(R"({"id":7,"time":0.25,"state":"dragging","path":"/a","position":{"x":1.5}})");
    EXPECT_EQ(e->ToJson(),
              R"({"id":7,"time":0.25,"state":"dragging","path":"/a","camera":"","handlerPath":"","position":{"x":1.5,"y":0,"z":0}})");
    // Besides bad syntax and wrong types, these are numbers that do not fit: -2147483649 is one
    // below the smallest 32-bit integer, and 1e39 is beyond the largest float, about 3.4e38. They
    // must be refused, because converting them would give undefined or infinite values. The
    // different kinds of error arrive as the same exception type, so a caller needs one handler.
    for (const char* broken : {"", "[1]", R"({"time":"x"})", R"({"position":3})", "{\"id\":1", R"({"id":1e100})",
                               R"({"id":-2147483649})", R"({"time":1e300})", R"({"position":{"y":-1e39}})"}) {
        EXPECT_THROW(OVInputEvent::FromJson(broken), std::runtime_error) << broken;
    }
}

}  // namespace
