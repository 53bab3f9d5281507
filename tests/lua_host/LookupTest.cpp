/*
 * Checks the helpers that let Lua find things on scene objects: a component's Lua table, a named
 * reference, the components of a pooled asset, and whether an object still exists. Objects are
 * built in C++, often detached so that they are configured before they wake, and then looked up
 * from Lua chunks by name. Globals set in one chunk stay available to later ones, which is how a
 * test keeps hold of an object across steps. Missing results are turned into the string 'nil' so
 * that they can be compared like names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "shell/lua/AssetRefContainer.h"
#include "shell/lua/ReferenceContainer.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

using testing::ElementsAre;

class LookupTest : public vantle::test::LuaHostFixture {
protected:
    // Both scripts are added before Initialize, which passes on a copy of the script map.
    // ClearCalls comes last, so a test sees only what it causes itself.
    LookupTest() {
        AddScript("First",
                  "return { kind = 'first', ReinitFromPool = function(self) record('Reinit ' .. "
                  "self.gameObject.name) end, OnDestroy = function(self) record('OnDestroy ' .. "
                  "self.gameObject.name) end }");
        AddScript("Second", "return { kind = 'second' }");
        Initialize();
        ClearCalls();
    }

    // An object "Holder" with a reference container holding `entries`.
    ReferenceContainer* SpawnContainer(std::vector<ObjectReference> entries, bool marked = false) {
        auto detached = Engine::GameObject::CreateDetached("Holder");
        auto* container = detached->AddComponent<ReferenceContainer>();
        // The flag and the entries are set while the object is still detached, so they are in
        // place when it enters the scene. The pointer stays valid afterwards because Place takes
        // over ownership without moving the object.
        container->IsNeedSetValueToLua = marked;
        container->m_objectReference = std::move(entries);
        Engine::GameObject::Place(std::move(detached), nullptr);
        return container;
    }
    std::string Lookup(const std::string& lua) {
        // Gives the text 'nil' for a missing object, so Eval can always read a string.
        return Eval<std::string>("local v = " + lua + "; return v and v.name or 'nil'");
    }
};

TEST_F(LookupTest, GetLuaTableTakesTheFirstComponentOrTheOneOfTheType) {
    auto detached = Engine::GameObject::CreateDetached("Both");
    // The order matters: a lookup without a type takes the component added first, so 'First' has
    // to come before 'Second'.
    detached->AddComponent<LuaComponent>()->m_type = "First";
    detached->AddComponent<LuaComponent>()->m_type = "Second";
    Engine::GameObject::Place(std::move(detached), nullptr);
    Engine::GameObject::Create("None");
    Run("both = CS.Engine.GameObject.Find('Both'); none = CS.Engine.GameObject.Find('None')");
    // An empty type name acts like no type at all. An unknown type and an object without Lua
    // components both give nil. The method form and the static form accept an object or its
    // transform.
    const std::pair<const char*, const char*> cases[] = {
        {"both:GetLuaTable()", "first"},
        {"both:GetLuaTable('')", "first"},
        {"both:GetLuaTable('Second')", "second"},
        {"both.transform:GetLuaTable('Second')", "second"},
        {"CS.EngineObjectExtention.GetLuaTable(both, 'Second')", "second"},
        {"CS.EngineObjectExtention.GetLuaTable(both.transform, 'First')", "first"},
        {"both:GetLuaTable('Missing')", "nil"},
        {"none:GetLuaTable()", "nil"},
    };
    for (const auto& [lua, kind] : cases) {
        SCOPED_TRACE(lua);
        // `kind` is not a field of the component's own table; it is found in the module's class
        // table through the metatable set by the entry script.
        EXPECT_EQ(Eval<std::string>(std::string("local t = ") + lua + "; return t and t.kind or 'nil'"),
                  kind);
    }
}

TEST_F(LookupTest, GetRefAsksTheReferenceContainerAndSeesItsCurrentEntries) {
    auto* a = Engine::GameObject::Create("A");
    auto* b = Engine::GameObject::Create("B");
    auto* c = Engine::GameObject::Create("C");
    // `x` is listed twice on purpose, for A and then for C, so the lookup has to choose between
    // them.
    ReferenceContainer* container = SpawnContainer({{"x", a}, {"y", b}, {"x", c}});
    Engine::GameObject::Create("Bare");
    Run("holder = CS.Engine.GameObject.Find('Holder'); bare = CS.Engine.GameObject.Find('Bare')");
    const std::pair<const char*, const char*> cases[] = {
        {"holder:GetRef('x')", "C"},  // the last of a repeated name
        {"holder:GetRef('y')", "B"},   {"holder.transform:GetRef('y')", "B"}, {"holder:GetRef('')", "nil"},
        {"holder:GetRef('z')", "nil"}, {"bare:GetRef('x')", "nil"},
    };
    for (const auto& [lua, name] : cases) {
        SCOPED_TRACE(lua);
        EXPECT_EQ(Lookup(lua), name);
    }
    // Changes the C++ list directly after lookups have already run, so an answer from an earlier
    // snapshot would miss the new entry.
    container->m_objectReference.push_back({"z", a});
    EXPECT_EQ(Lookup("holder:GetRef('z')"), "A");
    // Lua counts from 1, so `list[4]` is the entry just pushed. The length 4, its name `z` and its
    // object's name `A` join to "4zA".
    EXPECT_EQ(Eval<std::string>("local list = holder:GetComponent('ReferenceContainer').ObjReference; "
                                "return #list .. list[4].name .. list[4].value.name"),
              "4zA");
    Run("holder:GetComponent('ReferenceContainer'):ClearReference()");
    EXPECT_EQ(Lookup("holder:GetRef('x')"), "nil");
    EXPECT_EQ(Lookup("holder:GetRef('y')"), "nil");
}

TEST_F(LookupTest, AMarkedContainerAnswersNoLookups) {
    // Marking a container hands its entries to the Lua component that refers to it, as
    // LuaComponentTest shows, so GetRef does not find `x` here.
    SpawnContainer({{"x", Engine::GameObject::Create("A")}}, true);
    EXPECT_EQ(Lookup("CS.Engine.GameObject.Find('Holder'):GetRef('x')"), "nil");
}

TEST_F(LookupTest, AnAssetRefContainerTellsItsLuaComponentsAboutThePool) {
    auto root = Engine::GameObject::CreateDetached("Root");
    root->AddComponent<LuaComponent>()->m_type = "First";
    auto* container = root->AddComponent<AssetRefContainer>();
    auto child = Engine::GameObject::CreateDetached("Sleeping");
    child->AddComponent<LuaComponent>()->m_type = "First";
    child->SetActive(false);  // collected too, but never bound
    root->AddDetachedChild(std::move(child));
    Engine::GameObject::Place(std::move(root), nullptr);
    // Init gathers the Lua components below the object, inactive children included, which gives
    // two here.
    container->Init(Engine::ContentRef{"b7e1c0"});
    EXPECT_EQ(container->luaComponents().size(), 2u);
    EXPECT_EQ(Eval<std::string>(
                  "return CS.Engine.GameObject.Find('Root'):GetComponent('AssetRefContainer').assetRef"),
              "b7e1c0");
    // Reinit calls ReinitFromPool and Cleanup calls OnDestroy on the bound tables. The sleeping
    // child has no table yet, so only Root is recorded.
    container->Reinit();
    container->Cleanup();
    EXPECT_THAT(Calls(), ElementsAre("Reinit Root", "OnDestroy Root"));
}

TEST_F(LookupTest, IsNullHoldsForMissingAndDestroyedObjectsOnly) {
    Engine::GameObject::Create("Doomed");
    // The transform is stored while the object is alive, since it has to be tested after the
    // destruction too.
    Run("doomed = CS.Engine.GameObject.Find('Doomed'); doomedTransform = doomed.transform");
    // Joined with `or`, so a single wrong true makes the check fail; the later check uses `and`
    // for the same reason.
    EXPECT_FALSE(Eval<bool>("return doomed:IsNull() or doomedTransform:IsNull() or IsNull(doomed)"));
    Run("CS.Engine.Object.DestroyImmediate(doomed)");
    EXPECT_TRUE(
        Eval<bool>("return doomed:IsNull() and doomedTransform:IsNull() and IsNull(doomed) and "
                   "CS.EngineObjectExtention.IsNull(doomed) and CS.EngineObjectExtention.IsNull(nil)"));
}

}  // namespace
