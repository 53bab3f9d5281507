/*
 * Drives a LuaManager by hand and checks what reaches the Lua side. A test initializes the manager
 * on an entry script, steps engine frames of chosen length or injects application events, then
 * reads the outcome back from recorded calls, Lua globals or captured log lines. Recorded calls
 * pile up until ClearCalls, so tests clear them just before the part they measure. Lua errors
 * inside a frame appear as exception log lines, while those from a direct host call are thrown to
 * the caller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/LogType.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "scripting/lua/LuaException.h"
#include "shell/assets/Crypt.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class LuaManagerTest : public vantle::test::LuaHostFixture {
protected:
    void Steps(const std::vector<double>& dts) {
        for (double dt : dts) Step(dt);
    }
    std::vector<std::string> ExceptionMessages() const {
        std::vector<std::string> out;
        for (const auto& line : LinesOfType(Engine::LogType::Exception)) out.push_back(line.message);
        return out;
    }
};

// Awake records the manager's state as it sees it, so the single entry shows both that it ran once
// and that Initialized was already true by then.
TEST_F(LuaManagerTest, InitializeRunsTheEntryScriptWithJsonThenAwakeOnce) {
    Initialize();
    EXPECT_TRUE(Logged("[LuaManager]Initialize"));
    EXPECT_TRUE(manager_->Initialized());
    EXPECT_THAT(Calls(), ElementsAre("Awake initialized=true"));
    EXPECT_EQ(Eval<std::string>("return json.encode({1, 2})"), "[1,2]");
    EXPECT_EQ(Eval<std::string>("return debug.getinfo(Awake, 'S').source"), "LuaEntry");
}

// The file is there from the start but cannot be loaded as a library, so an attempt to load it
// must throw. The first Initialize passes and the second throws, which shows that test mode
// decides.
TEST_F(LuaManagerTest, TestBuildsLoadTheDebuggerWhenItsLibraryIsInTheDataFolder) {
    WriteFile("emmy_core.dll", "not a library");
    Initialize();  // not a test build: the file is not looked at
    ProjectConfig::SetTestMode(true);
    try {
        Initialize();
        FAIL() << "the debugger library was not loaded";
    } catch (const Scripting::LuaException& e) {
        EXPECT_THAT(e.message(), HasSubstr("emmy_core"));
        EXPECT_THAT(e.message(), HasSubstr((packageDir_ / "emmy_core.dll").string()));
    }
    ProjectConfig::ResetForTests();
}

TEST_F(LuaManagerTest, FrameFocusAndPauseStepsReachTheGlobals) {
    Initialize();
    Step(0.5);
    Step(0.5);  // fixed steps come before Start, which comes in the second frame
    EXPECT_EQ(Eval<std::int64_t>("return frames"), 2);
    EXPECT_DOUBLE_EQ(Eval<double>("return lastDt"), 0.5);
    EXPECT_EQ(Eval<std::int64_t>("return lateSteps"), 2);
    // Only a lower bound, because the number of fixed steps depends on the engine's fixed time
    // step, which this test does not set.
    EXPECT_GT(Eval<std::int64_t>("return fixedSteps"), 0);
    ClearCalls();
    Engine::Application::InjectFocus(false);
    Engine::Application::InjectPause(true);
    EXPECT_THAT(Calls(), ElementsAre("focus false", "pause true"));
}

struct PerSecondCase {
    const char* name;
    std::vector<double> dts;
    float timeScale;
    std::vector<std::string> passes;  // the frames with a per-second pass
};

// The expected frames fit a counter that starts at 1 s, passes when it is above 1 s and then gives
// up exactly 1 s. Quarter seconds: 1.25 passes and leaves 0.25, frame 4 reaches only 1.0, frame 5
// passes at 1.25. Long frame: 1.5 leaves 0.5, 3.0 leaves 2.0, 2.01 leaves 1.01, 1.02 leaves 0.02,
// so frame 5 has no pass. With time stopped the counter stays at 1.
TEST_F(LuaManagerTest, ThePerSecondPassFollowsScaledTimeAndKeepsTheRemainder) {
    const PerSecondCase cases[] = {
        {"quarter seconds", {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, 1.0f, {"second 1", "second 5"}},
        {"a long frame",
         {0.5, 2.5, 0.01, 0.01, 0.01},
         1.0f,
         {"second 1", "second 2", "second 3", "second 4"}},
        {"time stopped", {1, 1, 1, 1, 1}, 0.0f, {}},
    };
    for (const PerSecondCase& c : cases) {
        SCOPED_TRACE(c.name);
        StopEngine();
        manager_ = nullptr;
        StartEngine();
        // Keeps the engine's limit on frame time from cutting the 2.5 s frame short, which would
        // lose the surplus under test.
        Engine::Time::state().maximumDeltaTime = 100.0f;
        Engine::Time::SetTimeScale(c.timeScale);
        Initialize();
        Run("CS.LuaManager.Instance:RegisterUpdatePerSecond(function() record('second ' .. frames) end)");
        ClearCalls();
        Steps(c.dts);
        EXPECT_EQ(Calls(), c.passes);
    }
}

// With the automatic collector stopped, the finalizer of the unreachable table can run only in an
// explicit collection, so the flag marks the manager's own full pass.
TEST_F(LuaManagerTest, FullCollectionsFollowRealTimeEvenWithTheGameStopped) {
    Engine::Time::SetTimeScale(0);
    Initialize();
    Run("collectgarbage('stop'); collected = false; "
        "setmetatable({}, {__gc = function() collected = true end})");
    // Counting from 1 s, 28 steps bring the timer to 29 s and the next step to 30 s, when the
    // collection is seen.
    for (int second = 1; second <= 28; ++second) Step(1.0);
    EXPECT_FALSE(Eval<bool>("return collected"));  // the timer started at 1 s
    Step(1.0);
    EXPECT_TRUE(Eval<bool>("return collected"));
}

// A removes B and adds C in the middle of the first pass, yet that pass still runs B and leaves C
// out: it works on the entries as they stood when it began. The changed flag makes A do this only
// once.
TEST_F(LuaManagerTest, EntriesChangedDuringAPassTakeEffectNextFrame) {
    Initialize();
    Run(R"lua(
        local manager = CS.LuaManager.Instance
        function C() record('C') end
        function B() record('B') end
        function A()
            record('A')
            if not changed then changed = true; manager:UnregisterUpdate(B); manager:RegisterUpdate(C) end
        end
        manager:RegisterUpdate(A)
        manager:RegisterUpdate(B)
    )lua");
    ClearCalls();
    Step();
    EXPECT_THAT(Calls(), ElementsAre("A", "B"));
    ClearCalls();
    Step();
    EXPECT_THAT(Calls(), ElementsAre("A", "C"));
}

TEST_F(LuaManagerTest, RegisteringTwiceRunsTwiceAndEachUnregistrationRemovesOne) {
    Initialize();
    Run("function tick() record('tick') end; function sec() record('sec') end; "
        "local m = CS.LuaManager.Instance; m:RegisterUpdate(tick); m:RegisterUpdate(tick); "
        "m:RegisterUpdatePerSecond(sec); m:RegisterUpdatePerSecond(sec)");
    ClearCalls();
    Step(1.5);
    EXPECT_THAT(Calls(), ElementsAre("tick", "tick", "sec", "sec"));
    Run("local m = CS.LuaManager.Instance; m:UnregisterUpdate(tick); m:UnregisterUpdatePerSecond(sec)");
    ClearCalls();
    Step(1.5);
    EXPECT_THAT(Calls(), ElementsAre("tick", "sec"));
    // Only one tick entry is left here, so the second UnregisterUpdate finds nothing and must
    // leave the count at 0.
    Run("local m = CS.LuaManager.Instance; m:UnregisterUpdate(tick); m:UnregisterUpdate(tick); "
        "m:UnregisterUpdatePerSecond(sec)");
    EXPECT_EQ(manager_->updateCount(), 0u);
    EXPECT_EQ(manager_->updatePerSecondCount(), 0u);
}

// The error in frame 1 keeps both registered callbacks from running in that frame, but their
// entries stay and frame 2 runs them. One failure gives exactly one log line.
TEST_F(LuaManagerTest, ALuaErrorEndsTheFrameStepAndReachesTheLogAsLuaException) {
    Initialize();
    Run("onLuaUpdate = function() if frames == 1 then error('update failed') end end; "
        "CS.LuaManager.Instance:RegisterUpdate(function() record('step ' .. frames) end); "
        "CS.LuaManager.Instance:RegisterUpdatePerSecond(function() record('second ' .. frames) end)");
    ClearCalls();
    Step();
    Step();
    EXPECT_THAT(Calls(), ElementsAre("step 2", "second 2"));
    const auto exceptions = ExceptionMessages();
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_THAT(exceptions[0], StartsWith("LuaException: "));
    EXPECT_THAT(exceptions[0], HasSubstr("update failed"));
}

// This entry script defines Awake alone, so other callbacks may fail as well. The loop therefore
// counts by message text: one failure naming LuaUpdate for each of the two frames.
TEST_F(LuaManagerTest, AMissingGlobalFailsEachCallNamingIt) {
    CreateManager("function Awake() end");
    Initialize();
    Step();
    Step();
    int failedUpdates = 0;
    for (const std::string& message : ExceptionMessages()) {
        failedUpdates +=
            message.find("the scripts define no global function 'LuaUpdate'") != std::string::npos;
    }
    EXPECT_EQ(failedUpdates, 2);
}

TEST_F(LuaManagerTest, TeardownDisposesComponentsCallsLuaDestroyAndDropsEveryReference) {
    AddScript("Probe",
              "return { Awake = function(self) weak[self] = true end, "
              "OnDestroy = function(self) record('OnDestroy') end }");
    Initialize();
    // Weak keys do not keep their objects alive. Once the global LuaUpdate is nil, its entry lasts
    // only as long as the manager holds the function.
    Run("weak = setmetatable({}, {__mode = 'k'}); weak[LuaUpdate] = true; LuaUpdate = nil");
    LuaComponent* probe = SpawnLuaComponent("Probe", [](LuaComponent& c) { c.m_type = "Probe"; });
    float value = 0;
    Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    // Collects first, because dead keys stay in a weak table until a collection clears them.
    const auto weakCount = [this] {
        manager_->luaEnv()->FullGc();
        return Eval<std::int64_t>("local n = 0; for _ in pairs(weak) do n = n + 1 end; return n");
    };
    // The two are the old LuaUpdate function and the instance table that Probe's Awake added.
    EXPECT_EQ(weakCount(), 2);
    EXPECT_EQ(Engine::Tweens::TotalPlayingTweens(), 1);
    ClearCalls();
    manager_->SetEnabled(false);
    EXPECT_THAT(Calls(), ElementsAre("OnDestroy", "LuaDestroy"));
    EXPECT_FALSE(manager_->Initialized());
    EXPECT_EQ(Engine::Tweens::TotalPlayingTweens(), 0);
    EXPECT_EQ(weakCount(), 0);
    EXPECT_FALSE(probe->GetLuaTable().isValid());  // disposed for good: never bound again
}

TEST_F(LuaManagerTest, NothingReachesLuaAfterTeardown) {
    Initialize();
    manager_->SetEnabled(false);
    ClearCalls();
    Step();
    Engine::Application::InjectFocus(true);
    Engine::Application::InjectPause(false);
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_EQ(Eval<std::int64_t>("return frames"), 0);
}

TEST_F(LuaManagerTest, ATeardownWhoseLuaSideFailsStillEndsTornDown) {
    AddScript("Fragile", "return { OnDestroy = function() error('dispose failed') end }");
    CreateManager(std::string(kEntry) + "function LuaDestroy() error('destroy failed') end");
    Initialize();
    SpawnLuaComponent("F", [](LuaComponent& c) { c.m_type = "Fragile"; });
    manager_->SetEnabled(false);
    EXPECT_FALSE(manager_->Initialized());
    const auto exceptions = ExceptionMessages();
    // Two entries in this order show that the component's failure does not keep LuaDestroy from
    // being called.
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_THAT(exceptions[0], HasSubstr("dispose failed"));
    EXPECT_THAT(exceptions[1], HasSubstr("destroy failed"));
    Step();
    EXPECT_EQ(Eval<std::int64_t>("return frames"), 0);
}

TEST_F(LuaManagerTest, TheNewestManagerWins) {
    Initialize();
    // The reference turns false when its object is destroyed, which a raw pointer cannot show.
    // Instance changes as soon as the second manager is added; the first is gone after the next
    // Step, so manager_ must not be used from there on.
    const Engine::Ref<LuaManager> first(manager_);
    auto* second = Engine::GameObject::Create("second")->AddComponent<LuaManager>();
    EXPECT_EQ(LuaManager::Instance(), second);
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(Logged("[test]LuaDestroy"));  // the first one's teardown
    EXPECT_EQ(second->gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(LuaManager::Instance(), second);
}

TEST_F(LuaManagerTest, HostCallLuaMethodDispatchesByNameAndReadsTheDispatcherOncePerKey) {
    AddScript("Remote", R"lua(return {
        Show = function(argv)
            record(table.concat({#argv, tostring(argv[1]), argv[2], argv[3], argv[4], argv[5].name}, " "))
        end,
        Fail = function() error('dispatch failed') end })lua");
    Initialize();
    auto* target = Engine::GameObject::Create("Target");
    ClearCalls();
    manager_->HostCallLuaMethod(
        "Remote", "Show",
        {true, std::int64_t{7}, 2.5, std::string("text"), Engine::Ref<Engine::Object>(target)});
    EXPECT_THAT(Calls(), ElementsAre("5 true 7 2.5 text Target"));
    EXPECT_THROW(manager_->HostCallLuaMethod("Remote", "Fail", {}), Scripting::LuaException);
    // The pair Remote and Show keeps the dispatcher it read on its first call, so it still prints
    // its arguments. Remote and Other is a new pair, reads the global now and gets the
    // replacement.
    Run("HostCallLuaMethod = function(script, func) record('replaced ' .. func) end");
    manager_->HostCallLuaMethod(
        "Remote", "Show",
        {true, std::int64_t{1}, 0.5, std::string("again"), Engine::Ref<Engine::Object>(target)});
    manager_->HostCallLuaMethod("Remote", "Other", {});
    EXPECT_THAT(Calls(),
                ElementsAre("5 true 7 2.5 text Target", "5 true 1 0.5 again Target", "replaced Other"));
}

TEST_F(LuaManagerTest, HostCallLuaMethodBeforeItsGlobalExistsFailsAndIsNotCached) {
    CreateManager("calls = {}; function Awake() end");
    Initialize();
    EXPECT_THROW(manager_->HostCallLuaMethod("S", "F", {}), std::runtime_error);
    Run("function HostCallLuaMethod(script, func) calls[#calls + 1] = script .. func end");
    manager_->HostCallLuaMethod("S", "F", {});
    EXPECT_THAT(Calls(), ElementsAre("SF"));
}

struct CheckCase {
    const char* name;
    const char* source;  // null: no file
    bool valid;
    const char* event;  // the message sent to the error monitor, with {path} for the file's path
};

// A missing file and a broken one both give false, but only the broken one is reported: its event
// becomes net|lua_ck_f|| followed by the path, with the scene field left empty.
TEST_F(LuaManagerTest, CheckLuaValidCompilesAnEncipheredFileAndReportsFailures) {
    std::vector<std::string> events;
    ErrorMonitorLink::Install(
        [&](const std::string& event, const std::string& action, const std::string& scene,
            const std::string& msg) { events.push_back(event + "|" + action + "|" + scene + "|" + msg); });
    const CheckCase cases[] = {
        {"missing", nullptr, false, nullptr},
        {"valid", "local x = 1 return x", true, nullptr},
        {"broken", "local x = = 1", false, "net|lua_ck_f||{path}"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const std::string path = (dataDir_ / (std::string(c.name) + ".lua.bytes")).string();
        if (c.source) {
            std::string bytes = c.source;
            Crypt::CryptBytes(bytes);
            std::ofstream(path, std::ios::binary) << bytes;
        }
        EXPECT_EQ(LuaManager::CheckLuaValid(path), c.valid);
        if (c.event) {
            std::string expected = c.event;
            expected.replace(expected.find("{path}"), 6, path);
            EXPECT_THAT(events, ElementsAre(expected));
        } else {
            EXPECT_THAT(events, IsEmpty());
        }
    }
    // The installed handler refers to the local events, so it has to go before the test returns.
    ErrorMonitorLink::Install(nullptr);
    EXPECT_FALSE(
        LuaManager::CheckLuaValid((dataDir_ / "broken.lua.bytes").string()));  // no monitor: no report
}

// An exception during the check becomes a false result and a report of the path plus the
// exception's text, while a compile failure reports the path alone.
TEST_F(LuaManagerTest, CheckLuaValidReportsAnExceptionWithItsMessage) {
    std::vector<std::string> messages;
    ErrorMonitorLink::Install([&](const std::string&, const std::string&, const std::string&,
                                  const std::string& msg) { messages.push_back(msg); });
    const std::string path = (dataDir_ / "any.lua.bytes").string();
    std::ofstream(path) << "return 1";
    PackageSettings settings = PackageSettings::Defaults();
    settings.storage.fileCipherKey.clear();
    PackageSettings::SetCurrent(settings);
    EXPECT_FALSE(LuaManager::CheckLuaValid(path));
    EXPECT_THAT(messages, ElementsAre(path + " error: the file cipher key is empty"));
    ErrorMonitorLink::Install(nullptr);
    PackageSettings::SetCurrent(PackageSettings::Defaults());
}

// The two figures can be compared exactly because no Lua code runs between the reads. The value
// read from Lua is only tested as a multiple of 1024, since evaluating that line may itself change
// the memory in use.
TEST_F(LuaManagerTest, GetMemoryIsTheEnvironmentsKilobytesInBytes) {
    CreateManager();
    EXPECT_EQ(manager_->GetMemory(), 0);
    Initialize();
    const int bytes = manager_->GetMemory();
    EXPECT_GT(bytes, 0);
    EXPECT_EQ(bytes, manager_->luaEnv()->MemoryKb() * 1024);
    EXPECT_EQ(Eval<std::int64_t>("return CS.LuaManager.Instance:GetMemory()") % 1024, 0);
}

}  // namespace
