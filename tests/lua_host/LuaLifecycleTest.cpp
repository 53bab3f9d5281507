/*
 * Checks that Lua components keep to the engine's frame order when objects are made, destroyed or
 * paused in the middle of a frame, and that values from bindings reach the coroutine that asked
 * for them. Small C++ helpers let a test act from inside the start pass or from a Lua update, and
 * the recorded calls then show what ran in which step. The C++ action sits in a static slot that
 * Lua reaches through the global `cppHook`. The fixture fills that global after Initialize and
 * empties the slot again when a test ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "shell/lua/LuaEventTrigger.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kRecorder = R"lua(
local Recorder = {}
for _, name in ipairs({"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}) do
    Recorder[name] = function(self) record(name .. " " .. self.gameObject.name) end
end
function Recorder:Update(dt) record("Update " .. self.gameObject.name) end
return Recorder
)lua";

// Destroys (deferred) the object named by its string "victim" from its Update.
constexpr const char* kKiller = R"lua(
local Killer = {}
function Killer:Update(dt)
    record("kill " .. self.victim)
    CS.Engine.Object.Destroy(CS.Engine.GameObject.Find(self.victim))
end
return Killer
)lua";

// Runs a C++ action from its Start (the engine's start pass).
class StartAction : public Engine::Behaviour {
    VANTLE_TYPE(StartAction, "Tests.StartAction")

public:
    std::function<void()> action;
    void Start() override {
        // An unset action does nothing, so the behaviour can be added first and given its action
        // before the next step.
        if (action) action();
    }
};

// A Lua C function cannot capture anything, so CallHook fetches its action from this static slot,
// which is created on first use.
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

int CallHook(lua_State*) {
    if (Hook()) Hook()();
    // Tells Lua that no results were pushed.
    return 0;
}

// Lua components follow the engine's rules for behaviours; the manager survives being destroyed
// from its own steps.
class LuaLifecycleTest : public vantle::test::LuaHostFixture {
protected:
    LuaLifecycleTest() {
        AddScript("Recorder", kRecorder);
        AddScript("Killer", kKiller);
        Initialize();
        // The Lua state exists only after Initialize, so the global cannot be set any earlier.
        lua_State* L = manager_->luaEnv()->state();
        lua_pushcfunction(L, &CallHook);
        lua_setglobal(L, "cppHook");
        ClearCalls();
    }
    // The hook may capture the fixture, and the static slot outlives it, so the slot is emptied
    // before the fixture goes away.
    ~LuaLifecycleTest() override { Hook() = nullptr; }

    LuaComponent* SpawnRecorder(const std::string& name) {
        return SpawnLuaComponent(name, [](LuaComponent& c) { c.m_type = "Recorder"; });
    }
    std::vector<std::string> TakeCalls() {
        auto calls = Calls();
        ClearCalls();
        return calls;
    }
};

TEST_F(LuaLifecycleTest, AComponentMadeInTheStartPassStartsBeforeItsFirstUpdate) {
    // Start runs in the next step, so the action is in place by then even though it is assigned
    // after the component is added.
    Engine::GameObject::Create("Spawner")->AddComponent<StartAction>()->action = [this] { SpawnRecorder("Late"); };
    Step();
    // Awake and OnEnable run at once, but Update has to wait: Start must come first, and both
    // follow in the next step.
    EXPECT_THAT(TakeCalls(), ElementsAre("Awake Late", "OnEnable Late"));
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("Start Late", "Update Late"));
}

TEST_F(LuaLifecycleTest, AComponentMadeInLuaUpdateStartsBeforeItsFirstUpdate) {
    Hook() = [this] { SpawnRecorder("Late"); };
    // `onLuaUpdate` runs each frame, so the `spawned` flag keeps the second step from making
    // another object.
    Run("onLuaUpdate = function() if not spawned then spawned = true; cppHook() end end");
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("Awake Late", "OnEnable Late"));
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("Start Late", "Update Late"));
}

TEST_F(LuaLifecycleTest, AnObjectWhoseDestroyIsPendingGetsNoFurtherUpdate) {
    SpawnLuaComponent("Killer", [](LuaComponent& c) {
        c.m_type = "Killer";
        // Configured strings become fields of the Lua table, so the script reads this one as
        // `self.victim`.
        c.m_strings.push_back({"victim", "Victim"});
    });
    SpawnRecorder("Victim");
    ClearCalls();
    Step();
    // Destroy is deferred, so the victim still exists when its turn comes, yet "Update Victim" is
    // missing. OnDisable and OnDestroy follow the killer's update.
    EXPECT_THAT(TakeCalls(), ElementsAre("Start Victim", "kill Victim", "OnDisable Victim", "OnDestroy Victim"));
}

TEST_F(LuaLifecycleTest, TheManagerDestroyedAtOnceFromItsOwnStepsEndsTheFrameCleanly) {
    for (const char* from : {"LuaUpdate", "a per-frame step"}) {
        SCOPED_TRACE(from);
        // The first round destroys its manager, so the second one builds a new one, and ClearCalls
        // drops what its start recorded.
        if (!manager_) {
            Initialize();
            ClearCalls();
        }
        SpawnRecorder("Bystander");
        const std::string kill = "CS.Engine.Object.DestroyImmediate(CS.LuaManager.Instance.gameObject)";
        if (std::string(from) == "LuaUpdate") {
            Run("onLuaUpdate = function() " + kill + " end");
        } else {
            // Clears the other route first, so that the registered step alone destroys the manager
            // in this round.
            Run("onLuaUpdate = nil; CS.LuaManager.Instance:RegisterUpdate(function(dt) " + kill + " end)");
        }
        // The raw pointer cannot show that its object is gone, while this handle turns false once
        // the manager is destroyed.
        const Engine::Ref<LuaManager> handle(manager_);
        // Without this, the LuaDestroy line of the first round would satisfy the check in the
        // second.
        log_.clear();
        Step();
        // The second step runs a whole frame with no manager left.
        Step();
        EXPECT_FALSE(handle);
        EXPECT_TRUE(Logged("[test]LuaDestroy"));
        EXPECT_TRUE(LinesOfType(Engine::LogType::Exception).empty());
        // Keeps later code from using the destroyed manager and makes the next Initialize create a
        // new one.
        manager_ = nullptr;
    }
}

TEST_F(LuaLifecycleTest, ALuaCallPausesAndResumesTheApplication) {
    Step();
    Run("CS.LuaManager.SetApplicationPaused(true)");
    EXPECT_TRUE(Engine::Application::isPaused());
    EXPECT_TRUE(Eval<bool>("return CS.LuaManager.applicationPaused"));
    Step();
    // LuaUpdate is still called while paused, with a delta of zero; if it were skipped, `lastDt`
    // would keep the value from the first step.
    EXPECT_EQ(Eval<double>("return lastDt"), 0.0);
    Run("CS.LuaManager.SetApplicationPaused(false)");
    EXPECT_FALSE(Engine::Application::isPaused());
    // Resuming mirrors pausing: focus is lost before the pause and comes back after it.
    EXPECT_THAT(TakeCalls(), ElementsAre("focus false", "pause true", "pause false", "focus true"));
}

// Every value a binding hands back reaches the stack of the coroutine that asked, also of a
// coroutine nested in another; the main stack is left as it was.
TEST_F(LuaLifecycleTest, ValuesReachTheCallingCoroutine) {
    LuaComponent* holder = SpawnRecorder("Holder");
    holder->gameObject()->AddComponent<LuaEventTrigger>();
    // `readAll` gathers tables, a stored function, strings, numbers, booleans and objects, and
    // names the first check that fails by its index. It runs once in a coroutine and once in
    // another started from within it, so a value pushed on the wrong stack shows up in `results`.
    Run(R"lua(
        local go = CS.Engine.GameObject.Find('Holder')
        go:GetComponent('LuaEventTrigger').OnLuaScroll = function() return 'scrolled' end
        function readAll()
            local go = CS.Engine.GameObject.Find('Holder')
            local manager = CS.LuaManager.Instance
            local made = manager:CreateLuaComponentByName(go, 'Recorder')
            local bound = go:GetLuaTable()
            local handler = go:GetComponent('LuaEventTrigger').OnLuaScroll
            local checks = {
                type(made) == 'table' and made.gameObject == go,
                type(bound) == 'table' and bound.gameObject == go,
                type(handler) == 'function' and handler() == 'scrolled',
                go.name == 'Holder',
                math.type(go:GetInstanceID()) == 'integer',
                manager.Initialized == true,
                math.type(CS.Engine.Time.deltaTime) == 'float',
                go.transform.position.x == 0,
                go.transform.gameObject == go,
            }
            for i = 1, #checks do
                if not checks[i] then return 'check ' .. i .. ' failed' end
            end
            return 'ok'
        end
        results = {}
        coroutine.wrap(function()
            results[1] = readAll()
            coroutine.wrap(function() results[2] = readAll() end)()
        end)()
    )lua");
    lua_State* L = manager_->luaEnv()->state();
    // Taken before the reads and the last coroutine call, so a value left on the main stack would
    // raise the later count.
    const int top = lua_gettop(L);
    EXPECT_EQ(Eval<std::string>("return results[1]"), "ok");
    EXPECT_EQ(Eval<std::string>("return results[2]"), "ok");
    Run("coroutine.wrap(readAll)()");
    EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
