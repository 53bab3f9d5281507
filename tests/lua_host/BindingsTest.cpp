/*
 * Runs Lua snippets against the C++ classes exposed to scripts and compares what Lua sees with the
 * state on the C++ side. Every test calls Initialize() itself, which leaves room to add binders
 * and scripts beforehand. Code goes in through Run, results come back through Eval, and ErrorOf
 * turns a Lua failure into text. Besides the bindings, the tests cover when two update steps count
 * as equal, which decides what unregistering removes, and whether the Lua components keep their
 * fields through a scene load and a copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneDocument.h"
#include "scripting/lua/LuaException.h"
#include "shell/assets/Crypt.h"
#include "shell/foundation/Singleton.h"
#include "shell/foundation/SingletonMono.h"
#include "shell/lua/AssetRefContainer.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/lua/ReferenceContainer.h"
#include "shell/lua/SingletonBinding.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

using testing::HasSubstr;

// A plain singleton with a counter, so that calls made from Lua can be counted on the C++
// instance.
class PlainService : public Orvane::Singleton<PlainService> {
public:
    int calls = 0;
    int Ping() { return ++calls; }
};

// A component singleton that comes into being when Instance is first asked for, on a game object
// named after the class in square brackets.
class LazyService : public Orvane::SingletonMono<LazyService> {
    VANTLE_TYPE(LazyService, "Tests.LazyService")
};

// Two methods of the same signature, so that steps bound to them differ in nothing but the member.
class Ticker : public Engine::Behaviour {
    VANTLE_TYPE(Ticker, "Tests.Ticker")
public:
    void Tick(float) {}
    void Tock(float) {}
};

class BindingsTest : public vantle::test::LuaHostFixture {
protected:
    // Returns the message of the Lua error, or an empty string when the code runs through, so a
    // HasSubstr check also fails if the expected error never comes.
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const Scripting::LuaException& e) {
            return e.message();
        }
        return "";
    }
};

TEST_F(BindingsTest, CryptAndPathHelperWorkOnLuaStrings) {
    Initialize();
    Run("plain = '{\"coins\": 10}'; sealed = CS.Crypt.CryptBytes(plain)");
    // Encryption is its own inverse: the same call that seals the text opens it again, so there is
    // no separate function for decrypting.
    EXPECT_TRUE(Eval<bool>("return sealed ~= plain and CS.Crypt.CryptBytes(sealed) == plain"));
    // Text that starts with blanks and then a brace is taken as plain, and so is nil; leading
    // whitespace doesn't make a JSON document look encrypted.
    EXPECT_TRUE(
        Eval<bool>("return CS.Crypt.IsEncrypted(sealed) and CS.Crypt.IsEncrypted('') and "
                   "not CS.Crypt.IsEncrypted('  {\\n') and not CS.Crypt.IsEncrypted(nil)"));
    EXPECT_EQ(Eval<std::string>("return CS.Crypt.CryptStringWithKey('hello', 'k')"),
              Crypt::CryptStringWithKey("hello", "k"));
    const std::string source = (dataDir_ / "plain.json").string();
    const std::string target = (dataDir_ / "sealed.bytes").string();
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before Lua opens the file.
    std::ofstream(source) << "[1]";
    // The file form is symmetric too: the second call takes the sealed file as its source, and the
    // ".back" file must hold the original "[1]".
    Run("CS.Crypt.CryptFile('" + source + "', '" + target + "'); CS.Crypt.CryptFile('" + target + "', '" +
        target + ".back')");
    std::ifstream back(target + ".back");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "[1]");
    EXPECT_EQ(Eval<std::string>("return CS.PathHelper.GetWritablePath()"), dataDir_.string() + "/");
    EXPECT_EQ(Eval<std::string>("return CS.PathHelper.GetCdnPath()"), dataDir_.string() + "/cdn/");
    EXPECT_EQ(Eval<std::string>("return CS.PathHelper.GetExtension('a/b.tar.gz')"), ".gz");
}

TEST_F(BindingsTest, TheManagersScriptSideMembers) {
    Initialize();
    EXPECT_EQ(Eval<std::string>("return CS.LuaManager.Instance.LuaEntry.name"), "LuaEntry");
    EXPECT_GT(Eval<std::int64_t>("local env = CS.LuaManager.Instance.luaEnv; env:FullGc(); env:Tick(); "
                                 "return env.memoryKb"),
              0);
    // Assigning from Lua writes through to the manager's own field, while Initialized below can't
    // be assigned and raises an error that names the member.
    Run("CS.LuaManager.Instance.disposeLuaEnvWhenDestroy = true");
    EXPECT_TRUE(manager_->disposeLuaEnvWhenDestroy);
    EXPECT_THAT(ErrorOf("CS.LuaManager.Instance.Initialized = false"),
                HasSubstr("no writable member 'Initialized'"));
    // The map returned to Lua is the manager's own and not a copy, so the two entries put in from
    // the script, one through Add and one through set_Item, are counted on the C++ side. Calling
    // ResetCdnConfigFileVersionMap again gives an empty map.
    Run("local map = CS.LuaManager.Instance:ResetCdnConfigFileVersionMap(); map:Add('a.lua.bytes', true); "
        "map:set_Item('b.lua.bytes', false)");
    EXPECT_EQ(manager_->cdnConfigFileVersionMap().size(), 2u);
    EXPECT_TRUE(
        Eval<bool>("local map = CS.LuaManager.Instance:ResetCdnConfigFileVersionMap(); "
                   "return map.Count == 0 and not map:ContainsKey('a.lua.bytes')"));
}

TEST_F(BindingsTest, SubsystemsAddBindersAndSingletonsShowTheirInstance) {
    // Added before Initialize() so that both classes are bound by the time a script asks for them.
    LuaEnvBinders::Add([](Scripting::LuaEnv& env) {
        Scripting::ClassBinder<PlainService> plain(env, "Tests.PlainService");
        BindSingleton(plain).Method<&PlainService::Ping>("Ping");
        Scripting::ClassBinder<LazyService> lazy(env, "Tests.LazyService");
        // Naming the base class lets Lua use inherited members, such as the gameObject read
        // further down.
        BindSingleton(lazy.Base<Engine::Behaviour>());
    });
    Initialize();
    // Two calls through Instance return 2, and the C++ instance shows the same count, so both
    // sides work on one object.
    EXPECT_EQ(Eval<std::int64_t>(
                  "CS.Tests.PlainService.Instance:Ping(); return CS.Tests.PlainService.Instance:Ping()"),
              2);
    EXPECT_EQ(PlainService::Instance()->calls, 2);
    // Asking for exists doesn't create the singleton. It has to be asked before the next line,
    // where the first use of Instance creates it.
    EXPECT_FALSE(Eval<bool>("return CS.Tests.LazyService.exists"));
    EXPECT_EQ(Eval<std::string>("return CS.Tests.LazyService.Instance.gameObject.name"), "[LazyService]");
    EXPECT_TRUE(Eval<bool>("return CS.Tests.LazyService.exists"));
}

TEST_F(BindingsTest, StepsAreEqualWhenTheyBindTheSameMemberOfTheSameObject) {
    Initialize();
    auto* one = Engine::GameObject::Create("One")->AddComponent<Ticker>();
    auto* two = Engine::GameObject::Create("Two")->AddComponent<Ticker>();
    using TickOf = MemberAction<Ticker, &Ticker::Tick, float>;
    using TockOf = MemberAction<Ticker, &Ticker::Tock, float>;
    Run("function f() end; function g() end");
    // Each call fetches a new reference to the global function. The actions f and fAgain are
    // therefore separate objects that must still compare equal, because they refer to the same Lua
    // function.
    const auto lua = [this](const char* name) {
        return LuaFunctionAction<float>(manager_->luaEnv()->GetGlobalFunction(name));
    };
    // Holds references to the common base type, so that member and Lua steps fit in one table. The
    // actions have to be named variables that outlive the table.
    struct Case {
        const char* name;
        const UpdateAction<float>& a;
        const UpdateAction<float>& b;
        bool equal;
    };
    const TickOf tickOne(one), tickOneAgain(one), tickTwo(two);
    const TockOf tockOne(one);
    const LuaFunctionAction<float> f = lua("f"), fAgain = lua("f"), g = lua("g");
    const Case cases[] = {
        {"same member, same object", tickOne, tickOneAgain, true},
        {"another member", tickOne, tockOne, false},
        {"another object", tickOne, tickTwo, false},
        {"same Lua function", f, fAgain, true},
        {"another Lua function", f, g, false},
        {"a function and a member", f, tickOne, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        // Compared the other way round as well, since a comparison between a Lua step and a member
        // step runs a different class's Equals depending on the side.
        EXPECT_EQ(c.b.Equals(c.a), c.equal);
    }
    // Three registrations, two of them equal. Unregistering takes a newly built step and finds its
    // match by Equals, removing one of the two Tick entries for "One"; the step for "Two" matches
    // nothing. That leaves 3 - 1 = 2.
    manager_->RegisterUpdate(std::make_shared<const TickOf>(one));
    manager_->RegisterUpdate(std::make_shared<const TockOf>(one));
    manager_->RegisterUpdate(std::make_shared<const TickOf>(one));
    manager_->UnregisterUpdate(TickOf(one));
    manager_->UnregisterUpdate(TickOf(two));
    EXPECT_EQ(manager_->updateCount(), 2u);
}

TEST_F(BindingsTest, ScenesAndCopiesCarryTheLuaHostComponents) {
    // The script has to be known under the name that the scene gives in m_type, or the component
    // would have nothing to bind to.
    AddScript("Recorder", "return {}");
    Initialize();
    const char* json = R"({"objects": [{"id": 1, "name": "Panel", "components": [
        {"type": "LuaComponent", "id": 2, "fields": {"m_type": "Recorder"}},
        {"type": "ReferenceContainer", "id": 3, "fields": {"IsNeedSetValueToLua": true}},
        {"type": "AssetRefContainer", "id": 4, "fields": {"assetRef": {"content": "b7e1c0"}, "deadTime": 2.5}}]}]})";
    runtime().LoadScene(
        "Panels", std::make_shared<const Engine::SceneDocument>(Engine::SceneDocument::Parse(json, "test")),
        Engine::LoadSceneMode::Additive);
    // Lets the load finish, so that the panel can be found afterwards.
    Step();
    Engine::GameObject* panel = Engine::GameObject::Find("Panel");
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* copy = Engine::Instantiate(panel, nullptr);
    // The same checks run on the loaded object and on its copy. For the copy, isBound() shows that
    // it was bound to Lua too, beyond having its fields copied.
    for (Engine::GameObject* go : {panel, copy}) {
        ASSERT_NE(go->GetComponent<LuaComponent>(), nullptr);
        EXPECT_EQ(go->GetComponent<LuaComponent>()->m_type, "Recorder");
        EXPECT_TRUE(go->GetComponent<LuaComponent>()->isBound());
        EXPECT_TRUE(go->GetComponent<ReferenceContainer>()->IsNeedSetValueToLua);
        EXPECT_EQ(go->GetComponent<AssetRefContainer>()->assetRef.contentId, "b7e1c0");
        EXPECT_FLOAT_EQ(go->GetComponent<AssetRefContainer>()->deadTime, 2.5f);
    }
}

}  // namespace
