/*
 * Checks how a Lua component ties an engine object to a table made by a Lua class: when it binds,
 * what is injected into the table, which lifecycle calls are forwarded, and what happens on
 * errors. Scripts write each call they receive into the global `calls`, and the tests take that
 * list after each action and compare its exact order. Scripts must be added before Initialize, and
 * a component's type and entries before its object is placed, because placing it binds the table
 * and runs Awake. Failures inside Lua code are read from exception log lines, failed bindings from
 * error lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LogType.h"
#include "engine/core/Transform.h"
#include "shell/lua/ReferenceContainer.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Records every lifecycle call it gets.
constexpr const char* kRecorder = R"lua(
local Recorder = {}
for _, name in ipairs({"Awake", "OnEnable", "Start", "UpdatePerSecond", "OnDisable", "OnDestroy", "ReinitFromPool"}) do
    Recorder[name] = function(self) record(name .. " " .. self.gameObject.name) end
end
function Recorder:Update(dt) record("Update " .. dt) end
return Recorder
)lua";

class LuaComponentTest : public vantle::test::LuaHostFixture {
protected:
    // Registered here so that it is in the script map before a test body calls Initialize.
    LuaComponentTest() { AddScript("Recorder", kRecorder); }

    LuaComponent* SpawnRecorder(const std::string& name) {
        // The type is set in the configure callback, which runs before the object is placed; a
        // type set afterwards would come too late for the first binding.
        return SpawnLuaComponent(name, [](LuaComponent& c) { c.m_type = "Recorder"; });
    }
    // Empties the list after reading it, so each expectation covers only the calls since the last
    // one.
    std::vector<std::string> TakeCalls() {
        auto calls = Calls();
        ClearCalls();
        return calls;
    }
    bool ErrorLogged(const std::string& fragment) {
        for (const auto& line : LinesOfType(Engine::LogType::Error)) {
            if (line.message.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // Errors raised by Lua code are logged as exceptions, not as errors, so ErrorLogged would not
    // find them.
    std::vector<std::string> Exceptions() {
        std::vector<std::string> out;
        for (const auto& line : LinesOfType(Engine::LogType::Exception)) out.push_back(line.message);
        return out;
    }
};

TEST_F(LuaComponentTest, TheLifecycleIsForwardedToTheTable) {
    Initialize();
    ClearCalls();
    LuaComponent* component = SpawnRecorder("R");
    // Both calls arrive while the object is being placed, before any step has run.
    EXPECT_THAT(TakeCalls(), ElementsAre("Awake R", "OnEnable R"));
    // Steps of 0.5 and 0.25 are exact in binary, so Lua prints them as "0.5" and "0.25" without
    // rounding digits.
    Step(0.5);
    EXPECT_THAT(TakeCalls(), ElementsAre("Start R", "Update 0.5", "UpdatePerSecond R"));
    component->SetEnabled(false);
    Step(0.5);
    EXPECT_THAT(TakeCalls(), ElementsAre("OnDisable R"));
    component->SetEnabled(true);
    Step(0.25);
    // Start does not run again after the component is enabled a second time, but the per-frame and
    // per-second calls resume.
    EXPECT_THAT(TakeCalls(), ElementsAre("OnEnable R", "Update 0.25", "UpdatePerSecond R"));
    Engine::Object::DestroyImmediate(component->gameObject());
    EXPECT_THAT(TakeCalls(), ElementsAre("OnDisable R", "OnDestroy R"));
    // Both counts must fall to zero, or the manager would keep a step for a destroyed component.
    EXPECT_EQ(manager_->updateCount(), 0u);
    EXPECT_EQ(manager_->updatePerSecondCount(), 0u);
}

TEST_F(LuaComponentTest, AComponentMadeBeforeInitializeStaysSilentUntilBoundAndEnabledAgain) {
    CreateManager();
    // The manager exists but is not initialised, so there is no Lua class to bind to when this
    // object wakes.
    LuaComponent* component = SpawnRecorder("Early");
    Initialize();
    ClearCalls();
    Step();
    EXPECT_FALSE(component->isBound());
    // Asking for the table is what binds the component; neither Initialize nor the step before did
    // so.
    EXPECT_TRUE(Eval<bool>("return CS.Engine.GameObject.Find('Early'):GetLuaTable() ~= nil"));
    EXPECT_TRUE(component->isBound());
    Step();
    EXPECT_THAT(TakeCalls(), IsEmpty());  // no Awake or OnEnable replayed, no steps registered
    // Turning the component off and on runs a real OnEnable, which registers its steps. Awake and
    // Start stay absent from the calls that follow.
    component->SetEnabled(false);
    component->SetEnabled(true);
    Step(0.5);
    EXPECT_THAT(TakeCalls(), ElementsAre("OnDisable Early", "OnEnable Early", "Update 0.5"));
}

TEST_F(LuaComponentTest, ReferencesStringsMarkedContainersAndOtherComponentsTablesAreInjected) {
    AddScript("Peer", "return { isPeer = true, Awake = function(self) record('Peer Awake') end }");
    // Awake reads the injected fields, so they must be set before it runs. `rawequal` checks that
    // both routes give the very same peer table and not just an equal one.
    AddScript("Host", R"lua(return { Awake = function(self)
        record("target " .. self.target.name)
        record("peer " .. tostring(self.peer.isPeer))
        record("peer via marked " .. tostring(rawequal(self.peer, self.peerViaMarked)))
        record("from marked " .. self.fromMarked.name)
        record("marked not injected " .. tostring(self.markedBox == nil))
        record("unmarked injected " .. tostring(self.plainBox.IsNeedSetValueToLua == false))
        record("title " .. self.title .. ", dup " .. self.dup)
    end })lua");
    Initialize();
    ClearCalls();
    auto root = Engine::GameObject::CreateDetached("Root");
    auto* host = root->AddComponent<LuaComponent>();
    // Keeps the raw pointer before ownership moves to the root. The pointer stays usable because
    // the object itself does not move.
    auto child = [&](const char* name) {
        auto go = Engine::GameObject::CreateDetached(name);
        Engine::GameObject* raw = go.get();
        root->AddDetachedChild(std::move(go));
        return raw;
    };
    Engine::GameObject* target = child("Target");
    auto* peer = child("PeerObject")->AddComponent<LuaComponent>();
    peer->m_type = "Peer";
    auto* marked = child("Marked")->AddComponent<ReferenceContainer>();
    marked->IsNeedSetValueToLua = true;
    // A marked container passes its entries on to the component that refers to it, so `fromMarked`
    // appears in the host's table and `markedBox` itself does not.
    marked->m_objectReference = {{"fromMarked", target}, {"peerViaMarked", peer}};
    auto* plain = child("Plain")->AddComponent<ReferenceContainer>();
    host->m_type = "Host";
    // `dup` is both a reference and a string below; the string wins, so the host reads "text wins"
    // and not the target.
    host->m_objectReference = {
        {"target", target}, {"peer", peer}, {"markedBox", marked}, {"plainBox", plain}, {"dup", target}};
    host->m_strings = {{"title", "Hello"}, {"dup", "text wins"}};
    Engine::GameObject::Place(std::move(root), nullptr);
    // The peer's table is ready when the host wakes, but the peer's own Awake comes last. Binding
    // on demand therefore creates a table without running Awake early.
    EXPECT_THAT(TakeCalls(),
                ElementsAre("target Target", "peer true", "peer via marked true", "from marked Target",
                            "marked not injected true", "unmarked injected true",
                            "title Hello, dup text wins", "Peer Awake"));
}

TEST_F(LuaComponentTest, ComponentsThatReferToEachOtherBindOnceEach) {
    AddScript("Linked", "return { Awake = function(self) record('Awake ' .. self.gameObject.name) end }");
    Initialize();
    ClearCalls();
    auto a = Engine::GameObject::CreateDetached("A");
    auto b = Engine::GameObject::CreateDetached("B");
    auto* ca = a->AddComponent<LuaComponent>();
    auto* cb = b->AddComponent<LuaComponent>();
    ca->m_type = cb->m_type = "Linked";
    // Binding A needs B's table, and binding B needs A's. Without a stop on the way round this
    // would recurse forever or make a second table.
    ca->m_objectReference = {{"other", cb}};
    cb->m_objectReference = {{"other", ca}};
    a->AddDetachedChild(std::move(b));
    Engine::GameObject::Place(std::move(a), nullptr);
    EXPECT_THAT(TakeCalls(), ElementsAre("Awake A", "Awake B"));
    // Each table must hold the other's one table, which `==` tests by identity here because the
    // class sets no comparison of its own.
    EXPECT_TRUE(
        Eval<bool>("local a = CS.Engine.GameObject.Find('A'):GetLuaTable(); "
                   "local b = CS.Engine.GameObject.Find('A/B'):GetLuaTable(); "
                   "return a.other == b and b.other == a"));
}

TEST_F(LuaComponentTest, WithoutATypeNameTheComponentIsReportedAndBindsOnceItHasOne) {
    Initialize();
    LuaComponent* component = SpawnLuaComponent("Nameless", [](LuaComponent&) {});
    // Placing the object is the first attempt to bind, and the missing type is reported then. The
    // component stays usable and can bind later.
    EXPECT_TRUE(ErrorLogged("[Others]lua type is not specified on Nameless (LuaComponent)"));
    EXPECT_FALSE(component->isBound());
    component->m_type = "Recorder";
    EXPECT_TRUE(component->GetLuaTable().isValid());
    EXPECT_TRUE(component->isBound());
}

TEST_F(LuaComponentTest, AFactoryWithoutATableLeavesTheComponentUnbound) {
    // The module loads without trouble, but the entry script's factory returns nil for anything
    // that is not a table, so there is nothing to bind.
    AddScript("NotAClass", "return 42");
    Initialize();
    LuaComponent* component = SpawnLuaComponent("Odd", [](LuaComponent& c) { c.m_type = "NotAClass"; });
    EXPECT_FALSE(component->isBound());
    EXPECT_TRUE(ErrorLogged("gave no table for 'NotAClass' on Odd (LuaComponent)"));
}

struct SetCase {
    const char* lua;       // run with c = the component, other = another object
    const char* expected;  // evaluated afterwards
};

TEST_F(LuaComponentTest, SetStringsAndSetValueForNameFollowTheConfiguredEntries) {
    Initialize();
    auto* first = Engine::GameObject::Create("First");
    // The callback runs inside SpawnLuaComponent, so capturing the local `first` by reference is
    // valid.
    LuaComponent* component = SpawnLuaComponent("Holder", [&](LuaComponent& c) {
        c.m_type = "Recorder";
        c.m_objectReference = {{"icon", first}};
        c.m_strings = {{"title", "old"}};
    });
    Engine::GameObject::Create("Second");
    // These are globals on purpose: each case runs as its own chunk and still needs `c`, `t` and
    // `other`.
    Run("c = CS.Engine.GameObject.Find('Holder'):GetComponent('LuaComponent'); t = c:GetLuaTable(); "
        "other = CS.Engine.GameObject.Find('Second')");
    // The cases share one component and run in order, so changes add up: `title` goes from 'old'
    // to 'new', then 'by name', then nil. A value of the wrong kind clears the field, and a name
    // that was not configured does not reach the table.
    const SetCase cases[] = {
        {"c:SetStrings('title', 'new')", "t.title == 'new'"},
        {"c:SetStrings('extra', 'x')", "t.extra == nil"},
        {"c:SetValueForName('icon', other)", "t.icon == other"},
        {"c:SetValueForName('icon', 'not an object')", "t.icon == nil"},
        {"c:SetValueForName('title', 'by name')", "t.title == 'by name'"},
        {"c:SetValueForName('title', other)", "t.title == nil"},
        {"c:SetValueForName('nothing', 'x')", "t.nothing == nil"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.lua);
        Run(c.lua);
        EXPECT_TRUE(Eval<bool>(std::string("return ") + c.expected));
    }
    // SetStrings stored `extra` although the table did not get it, while SetValueForName added no
    // entry for `nothing`. That leaves `title` and `extra`.
    ASSERT_EQ(component->m_strings.size(), 2u);
    // Storing an object under a string's name empties the string, just as storing text under
    // `icon` empties its reference.
    EXPECT_EQ(component->m_strings[0].value, "");
    EXPECT_EQ(component->m_strings[1].name, "extra");
    EXPECT_FALSE(component->m_objectReference[0].value);
}

TEST_F(LuaComponentTest, ErrorsInAwakeOrOnDisableKeepTheBindingAndStillUnregister) {
    // Awake and OnDisable both fail, while Update records normally, so the steps still show
    // whether the component is registered.
    AddScript("Fragile", R"lua(return {
        Awake = function() error("awake failed") end,
        Update = function() record("Update") end,
        OnDisable = function() error("disable failed") end })lua");
    Initialize();
    ClearCalls();
    LuaComponent* component = SpawnLuaComponent("F", [](LuaComponent& c) { c.m_type = "Fragile"; });
    EXPECT_TRUE(component->isBound());
    Step();
    // The failing Awake neither undoes the binding nor stops the registration of Update.
    EXPECT_THAT(TakeCalls(), ElementsAre("Update"));
    component->SetEnabled(false);
    Step();
    // The step has been removed even though OnDisable raised an error, so disabling does not
    // depend on the script succeeding.
    EXPECT_THAT(TakeCalls(), IsEmpty());
    const auto exceptions = Exceptions();
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_THAT(exceptions[0], HasSubstr("awake failed"));
    EXPECT_THAT(exceptions[1], HasSubstr("disable failed"));
}

TEST_F(LuaComponentTest, AComponentDestroyedEarlierInThePassIsNotUpdated) {
    AddScript("Killer", R"lua(return { Update = function(self)
        record("Killer")
        CS.Engine.Object.DestroyImmediate(CS.Engine.GameObject.Find("Victim"))
    end })lua");
    Initialize();
    // Spawned before the victim so that its update runs first; in the other order the victim would
    // already have been updated.
    SpawnLuaComponent("Killer", [](LuaComponent& c) { c.m_type = "Killer"; });
    SpawnRecorder("Victim");
    ClearCalls();
    Step(0.5);
    // Start runs before any update, so the victim still gets it. Its own Update is missing because
    // it is destroyed before its turn in the same pass.
    EXPECT_THAT(TakeCalls(), ElementsAre("Start Victim", "Killer", "OnDisable Victim", "OnDestroy Victim"));
    EXPECT_EQ(manager_->updateCount(), 1u);
}

TEST_F(LuaComponentTest, ADestroyedObjectTouchedFromLuaRaisesALuaErrorNamingIt) {
    AddScript("Toucher", R"lua(return { Update = function(self)
        record("null " .. tostring(self.target:IsNull()))
        self.target:SetActive(true)
    end })lua");
    Initialize();
    auto* target = Engine::GameObject::Create("Target");
    SpawnLuaComponent("T", [&](LuaComponent& c) {
        c.m_type = "Toucher";
        c.m_objectReference = {{"target", target}};
    });
    // Destroyed only after binding, so the table holds a reference to a dead object and not nil.
    // IsNull can still be asked of it, while SetActive raises an error.
    Engine::Object::DestroyImmediate(target);
    ClearCalls();
    Step();
    // The record comes before the failing call, which shows that the error arose at SetActive and
    // not at IsNull.
    EXPECT_THAT(TakeCalls(), ElementsAre("null true"));
    const auto exceptions = Exceptions();
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_THAT(exceptions[0], testing::StartsWith("LuaException: "));
    EXPECT_THAT(exceptions[0], HasSubstr("Engine.GameObject.SetActive: the GameObject has been destroyed"));
}

}  // namespace
