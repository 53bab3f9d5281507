/*
 * Tests calls that go from the engine back into Lua: event handlers, coroutines and tween
 * callbacks. Scripts register their functions through the bound engine API, the test then fires
 * the event or advances time with Step, and the effect is read from Lua globals. The failure tests
 * follow a script error to where it ends up, which is the engine log for a handler and the shared
 * outcome object for a coroutine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "scripting/engine/EngineBindings.h"
#include "scripting/lua/EventBinding.h"
#include "scripting/lua/LuaCoroutine.h"
#include "scripting/lua/LuaEnv.h"
#include "tests/support/EngineFixture.h"

using namespace Scripting;
using testing::HasSubstr;

namespace {

// An empty component, needed because a coroutine has to be started on some behaviour.
class Host : public Engine::Behaviour {
    VANTLE_TYPE(Host, "Tests.Host")
};

class CallbackTest : public vantle::test::EngineFixture {
protected:
    CallbackTest() {
        StartEngine();
        BindEngine(env_);
        BindEvent<int>(env_, "Tests.IntEvent");
        // Lua receives a pointer to the fixture's own event, so Invoke called from C++ reaches the
        // handlers that scripts add to "changed".
        Stack<Engine::Event<int>*>::Push(env_.state(), &event_);
        lua_setglobal(env_.state(), "changed");
    }

    void Run(const char* code) { env_.DoString(code, "test"); }
    // lua_tointeger gives 0 for nil or anything that is not a number, so an expected 0 does not
    // prove that the global was set.
    std::int64_t Global(const char* name) {
        lua_getglobal(env_.state(), name);
        const auto v = lua_tointeger(env_.state(), -1);
        lua_pop(env_.state(), 1);
        return v;
    }

    // Declared before event_ and therefore destroyed after it, so handlers left in the event are
    // released while the Lua state is still open.
    LuaEnv env_;
    Engine::Event<int> event_;
};

TEST_F(CallbackTest, EventHandlersAreFoundAgainByTheirFunction) {
    Run("total = 0; function add(n) total = total + n end; function twice(n) total = total + 2 * n end "
        "changed:Add(add); changed:Add(twice); changed:Add(add)");
    event_.Invoke(1);
    // add runs twice and twice runs once: 1 + 2 + 1 = 4.
    EXPECT_EQ(Global("total"), 4);
    Run("changed:Remove(add)");  // the first of the two
    event_.Invoke(1);
    // One add and one twice remain, which bring 3 more.
    EXPECT_EQ(Global("total"), 7);
    Run("changed:RemoveListener(add); changed:RemoveListener(twice)");
    event_.Invoke(1);
    EXPECT_EQ(Global("total"), 7);
    EXPECT_TRUE(event_.empty());
}

TEST_F(CallbackTest, ALuaErrorInAHandlerReachesTheEngineLogAsLuaException) {
    auto* host = Engine::GameObject::Create("H")->AddComponent<Host>();
    Run("changed:Add(function(n) error('handler failed ' .. n) end)");
    // Runtime::Invoke stands in for the engine calling user code: the exception is logged there
    // and does not reach the test.
    Engine::Runtime::Invoke([&] { event_.Invoke(3); });
    const auto exceptions = LinesOfType(Engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_THAT(exceptions[0].message, testing::StartsWith("LuaException: "));
    EXPECT_THAT(exceptions[0].message, HasSubstr("handler failed 3"));
    EXPECT_THAT(exceptions[0].stackTrace, HasSubstr("stack traceback"));
    (void)host;
}

TEST_F(CallbackTest, LuaCoroutinesWaitForFramesSecondsAndOperations) {
    auto op = std::make_shared<Engine::AsyncOperation>();
    Stack<std::shared_ptr<Engine::AsyncOperation>>::Push(env_.state(), op);
    lua_setglobal(env_.state(), "op");
    Run("step = 0; function main() step = 1; WaitFor(); step = 2; WaitFor(0.5); step = 3; "
        "WaitFor(op); step = 4; WaitFor(function() return ready end); step = 5 end");
    // Shared between the coroutine and the test, so the result can still be read once the
    // coroutine has ended.
    auto outcome = std::make_shared<LuaCoroutineOutcome>();
    auto* host = Engine::GameObject::Create("H")->AddComponent<Host>();
    host->StartCoroutine(RunLuaCoroutine(env_.GetGlobalFunction("main"), outcome));
    // StartCoroutine runs the function at once, up to its first WaitFor.
    EXPECT_EQ(Global("step"), 1);
    Step(0.1);
    EXPECT_EQ(Global("step"), 2);
    // The half-second wait began in the previous step. 0.3 is too short, and the second 0.3 brings
    // it to 0.6.
    Step(0.3);
    EXPECT_EQ(Global("step"), 2);
    Step(0.3);
    EXPECT_EQ(Global("step"), 3);
    // Completing the operation does not resume the script by itself. The next step does.
    op->Complete();
    Step(0.1);
    EXPECT_EQ(Global("step"), 4);
    // Until now ready was nil, which counts as false, so the function given to WaitFor kept the
    // script waiting.
    Run("ready = true");
    Step(0.1);
    EXPECT_EQ(Global("step"), 5);
    EXPECT_TRUE(outcome->isDone());
    EXPECT_FALSE(outcome->failed());
}

TEST_F(CallbackTest, ALuaCoroutineErrorFailsItsOutcomeWithATraceback) {
    Run("function main() WaitFor(); error('broken script') end");
    auto outcome = std::make_shared<LuaCoroutineOutcome>();
    auto* host = Engine::GameObject::Create("H")->AddComponent<Host>();
    host->StartCoroutine(RunLuaCoroutine(env_.GetGlobalFunction("main"), outcome));
    // The error lies behind a WaitFor, so it is raised while a frame is being stepped and not
    // inside StartCoroutine. Only the outcome can carry it to the test.
    Step();
    ASSERT_TRUE(outcome->failed());
    EXPECT_THAT(outcome->message, HasSubstr("broken script"));
    EXPECT_THAT(outcome->traceback, HasSubstr("main"));
}

TEST_F(CallbackTest, EngineObjectsFromScripts) {
    // Handles are compared by the object behind them, so Find and GetComponent must lead to the
    // very same ones. Destroying the parent takes the child along, which IsNull reports.
    Run("local go = CS.Engine.GameObject('FromLua'); local child = CS.Engine.GameObject('Child'); "
        "child.transform:SetParent(go.transform); go.transform.localPosition = CS.Engine.Vector3(1, 2, 3); "
        "found = CS.Engine.GameObject.Find('FromLua/Child') == child; "
        "sameTransform = go:GetComponent(typeof(CS.Engine.Transform)) == go.transform; "
        "CS.Engine.Object.DestroyImmediate(go); gone = IsNull(child)");
    lua_State* L = env_.state();
    for (const char* name : {"found", "sameTransform", "gone"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_toboolean(L, -1)) << name;
        lua_pop(L, 1);
    }
}

TEST_F(CallbackTest, TweensAndTheScreenFromScripts) {
    Run("local go = CS.Engine.GameObject('Tweened'); done = false; "
        "tween = go.transform:DOScale(3, 1.0); tween:SetEase(CS.Engine.Ease.Linear); "
        "tween:OnComplete(function() done = true end); target = go; "
        "portrait = CS.Engine.Screen.height > CS.Engine.Screen.width");
    Step(0.25);
    // Two quarter seconds of a one-second tween give 1 + (3 - 1) * 0.5 = 2.
    Step(0.25);
    lua_State* L = env_.state();
    env_.DoString("half = target.transform.localScale.x", "test");
    lua_getglobal(L, "half");
    EXPECT_NEAR(lua_tonumber(L, -1), 2.0, 1e-3);  // linear from 1 to 3, half way
    lua_pop(L, 1);
    Run("stopped = CS.Engine.Tweens.KillAll()");
    EXPECT_EQ(Global("stopped"), 1);
    // Runs well past the tween's planned end, so a callback that had survived the kill would have
    // fired by now.
    Step(1.0);
    for (const char* name : {"portrait"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_toboolean(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "done");
    EXPECT_FALSE(lua_toboolean(L, -1));  // killed without completing
    lua_pop(L, 1);
    Run("assert(not tween.isActive)");
}

}  // namespace
