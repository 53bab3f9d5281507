/*
 * Runs four component singletons and one plain singleton through creation, duplication and
 * destruction, checking which object Instance() returns at each stage. The fixture registers
 * Monitor and starts the engine before each of its tests; Step() then advances the engine so that
 * pending loads and destructions have happened before the asserts read the result. The last two
 * tests use no fixture, so they cover the singletons with no engine running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/foundation/Singleton.h"
#include "shell/foundation/SingletonInScene.h"
#include "shell/foundation/SingletonMono.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class Monitor : public Orvane::SingletonInSceneDontDestroy<Monitor> {
    VANTLE_TYPE(Monitor, "Tests.Diagnostics.Monitor")
};

class Panel : public Orvane::SingletonInScene<Panel> {
    VANTLE_TYPE(Panel, "Tests.Panel")
};

class Loader : public Orvane::SingletonMonoDontDestroy<Loader> {
    VANTLE_TYPE(Loader, "Tests.Loader")
};

class Cache : public Orvane::SingletonMono<Cache> {
    VANTLE_TYPE(Cache, "Tests.Cache")
};

struct Counter : Orvane::Singleton<Counter> {
    int value = 0;
};

class SingletonTest : public vantle::test::EngineFixture {
protected:
    SingletonTest() {
        // The scene file in the load test names its component by a string, so Monitor has to be
        // registered before that scene is read. The other types are only made through templates
        // here.
        ComponentRegistry::Register<Monitor>();
        StartEngine();
    }

    int CountLogs(std::string_view message) const {
        int n = 0;
        // The comparison adds 0 or 1. The whole message must be equal, so a longer line that
        // contains the text is not counted.
        for (const auto& line : log_) n += line.message == message;
        return n;
    }
};

TEST_F(SingletonTest, SecondKeptSceneSingletonIsDestroyedWhole) {
    GameObject* first = GameObject::Create("First");
    auto* registered = first->AddComponent<Monitor>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Monitor>();
    // The Ref can still be tested after the object is destroyed; the raw pointer could not be used
    // then.
    Ref<GameObject> secondRef = second;
    Step();
    EXPECT_EQ(Monitor::Instance(), registered);
    EXPECT_EQ(first->name(), "[Monitor]");
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(first->scene(), runtime().keptScene());
}

TEST_F(SingletonTest, KeptSceneSingletonOutlivesLoadsAndItsCopyInTheNextSceneGoes) {
    // The type string is the second argument of VANTLE_TYPE, not the class name.
    WriteFile("Scenes/Next.scene.json",
              R"({"objects": [{"name": "Copy", "components": [{"type": "Tests.Diagnostics.Monitor"}]}]})");
    auto* registered = GameObject::Create("Boot")->AddComponent<Monitor>();
    SceneManager::LoadScene("Next");
    Step();
    EXPECT_EQ(Monitor::Instance(), registered);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);

    // Takes effect at once, with no Step(), so the next read already finds the slot empty and a
    // later Monitor can register.
    Object::DestroyImmediate(registered->gameObject());
    EXPECT_EQ(Monitor::Instance(), nullptr);  // the liveness test empties the slot
    auto* fresh = GameObject::Create("Again")->AddComponent<Monitor>();
    EXPECT_EQ(Monitor::Instance(), fresh);
}

TEST_F(SingletonTest, SecondInSceneSingletonSurvivesUnregisteredAndUnrenamed) {
    auto* first = GameObject::Create("One")->AddComponent<Panel>();
    auto* second = GameObject::Create("Two")->AddComponent<Panel>();
    Step();
    EXPECT_EQ(Panel::Instance(), first);
    // Unlike Monitor, a second Panel is left alone: it stays alive under its own name but never
    // becomes Instance().
    EXPECT_TRUE(IsAlive(second));
    EXPECT_EQ(second->gameObject()->name(), "Two");
    EXPECT_EQ(first->gameObject()->name(), "[Panel]");

    Object::Destroy(second->gameObject());
    Step();
    // The count covers the whole log, so 0 here and 1 below show that only the registered Panel
    // writes this line.
    EXPECT_EQ(CountLogs("destroying singleton Tests.Panel"), 0);
    Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(CountLogs("destroying singleton Tests.Panel"), 1);
    EXPECT_EQ(Panel::Instance(), nullptr);
}

TEST_F(SingletonTest, LazySingletonFoundInTheSceneIsUsedAsItIs) {
    auto* existing = GameObject::Create("Mine")->AddComponent<Loader>();
    EXPECT_EQ(Loader::Instance(), existing);
    EXPECT_EQ(existing->gameObject()->name(), "Mine");
    EXPECT_NE(existing->gameObject()->scene(), runtime().keptScene());
    EXPECT_EQ(CountLogs("creating singleton Tests.Loader"), 0);
}

TEST_F(SingletonTest, LazySingletonIsCreatedOnceAndKeptWhenAsked) {
    Loader* loader = Loader::Instance();
    // The creation line is logged once however often Instance() is read, so six reads leave a
    // count of 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Loader::Instance(), loader);
    EXPECT_EQ(CountLogs("creating singleton Tests.Loader"), 1);
    EXPECT_EQ(loader->gameObject()->name(), "[Loader]");
    EXPECT_EQ(loader->gameObject()->scene(), runtime().keptScene());

    Cache* cache = Cache::Instance();
    EXPECT_TRUE(Cache::exists());
    EXPECT_NE(cache->gameObject()->scene(), runtime().keptScene());
}

TEST_F(SingletonTest, DestroyingAnUnregisteredSingletonMonoChangesNothing) {
    Cache* registered = Cache::Instance();
    // Added after the slot is filled, so it neither replaces the registered Cache nor clears the
    // slot when it goes.
    auto* stray = GameObject::Create("Stray")->AddComponent<Cache>();
    Object::Destroy(stray->gameObject());
    Step();
    EXPECT_EQ(CountLogs("destroying singleton Tests.Cache"), 0);
    EXPECT_EQ(Cache::Instance(), registered);

    Object::Destroy(registered->gameObject());
    Step();
    EXPECT_EQ(CountLogs("destroying singleton Tests.Cache"), 1);
    EXPECT_FALSE(Cache::exists());
}

TEST(SingletonEditModeTest, LazyComponentSingletonsAreEmptyWithoutARunningEngine) {
    // With no engine, Instance() returns null instead of creating an object, so callers in that
    // state must check it.
    EXPECT_EQ(Loader::Instance(), nullptr);
    EXPECT_EQ(Cache::Instance(), nullptr);
    EXPECT_FALSE(Cache::exists());
}

TEST(PlainSingletonTest, OneInstanceMadeOnFirstRead) {
    // The value goes from 41 to 42 only if the three calls reach the same object.
    Counter::Instance()->value = 41;
    ++Counter::Instance()->value;
    EXPECT_EQ(Counter::Instance()->value, 42);
}

}  // namespace
