/*
 * Pins down when the engine calls each lifecycle hook: at once on creation, activation and
 * disabling, or at a fixed point within a frame. Tests place Probe components on named objects,
 * advance with Step and compare the shared journal line by line, taking it empty between phases.
 * Thrower and UpdateOnly cover what a journal cannot show: error logging, and which hooks a type
 * registers for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using vantle::test::Probe;

namespace {

class LifecycleTest : public vantle::test::EngineFixture {
protected:
    LifecycleTest() {
        Probe::journal().clear();
        StartEngine();
    }
    // Returns the lines so far and leaves the journal empty, so each check sees just what happened
    // since the last one.
    std::vector<std::string> TakeJournal() { return std::exchange(Probe::journal(), {}); }
};

namespace test_errors {
// Sits in a namespace so that its full type name differs from the short name expected in the log.
struct CustomFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace test_errors

class Thrower : public Behaviour {
    VANTLE_TYPE(Thrower, "Tests.Thrower")
public:
    void Update() override { throw test_errors::CustomFailure("update went wrong"); }
};

class UpdateOnly : public Behaviour {
    VANTLE_TYPE(UpdateOnly, "Tests.UpdateOnly")
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(LifecycleTest, ObjectsCreatedInOneFrameAwakeAtOnceAndStartBeforeTheFirstUpdate) {
    GameObject::Create("A")->AddComponent<Probe>();
    GameObject::Create("B")->AddComponent<Probe>();
    // No frame has run yet: Awake and OnEnable happen inside AddComponent.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
    Step();
    // Each hook is a pass over all components in creation order, so both objects have started
    // before either updates.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrame) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Probe>();
    Step();
    spawner->onUpdate = [](Probe& p) {
        // Clears itself so that just one object is spawned.
        p.onUpdate = nullptr;
        GameObject::Create("Late")->AddComponent<Probe>();
    };
    TakeJournal();
    Step();
    // The new component wakes inside Spawner.Update but is not let into the LateUpdate pass of the
    // same frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Spawner.Update", "Late.Awake", "Late.OnEnable", "Spawner.LateUpdate"));
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("Late.Start", "Spawner.Update", "Late.Update", "Spawner.LateUpdate",
                                           "Late.LateUpdate"));
}

TEST_F(LifecycleTest, UnderAnInactiveParentNothingRunsUntilActivated) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->AddComponent<Probe>();
    Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // The child's own switch is still on. It is inactive only through its parent.
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // The Awake held back at creation runs inside SetActive, without waiting for a frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Child.Awake", "Child.OnEnable"));
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("Child.Start", "Child.Update", "Child.LateUpdate"));

    parent->SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("Child.OnDisable"));
    Step();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    auto* victim = GameObject::Create("Victim")->AddComponent<Probe>();
    GameObject::Create("Other")->AddComponent<Probe>();
    Step();
    TakeJournal();
    Ref<GameObject> handle = victim->gameObject();
    victim->onUpdate = [](Probe& p) { Object::Destroy(p.gameObject()); };
    Step();
    // The victim's hooks stop as soon as it is marked, so it has no LateUpdate, while OnDisable
    // and OnDestroy wait until the other object has finished its frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Victim.Update", "Other.Update", "Other.LateUpdate", "Victim.OnDisable",
                                           "Victim.OnDestroy"));
    EXPECT_FALSE(handle);
    Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("Other.Update", "Other.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDestroyedDuringItsOwnAwakeGetsNoEnableStartOrUpdate) {
    // This object is the bystander that keeps running. The component destroyed in its own Awake is
    // the one on "Second".
    GameObject* go = GameObject::Create("Duplicate");
    auto* probe = go->AddComponent<Probe>();
    (void)probe;
    TakeJournal();
    GameObject* second = GameObject::Create("Second");
    // Keeps Awake from running inside AddComponent, before onAwake is set.
    second->SetActive(false);
    auto* duplicate = second->AddComponent<Probe>();
    duplicate->onAwake = [](Probe& p) { Object::Destroy(p.gameObject()); };
    second->SetActive(true);
    Step();
    Step();
    // Awake comes from SetActive. The first frame runs the bystander and then destroys Second,
    // with no OnDisable because it was never enabled. The second frame has the bystander alone.
    EXPECT_THAT(TakeJournal(), ElementsAre("Second.Awake", "Duplicate.Start", "Duplicate.Update",
                                           "Duplicate.LateUpdate", "Second.OnDestroy", "Duplicate.Update",
                                           "Duplicate.LateUpdate"));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedWithItsShortNameAndTheFrameGoesOn) {
    GameObject::Create("Bad")->AddComponent<Thrower>();
    auto* good = GameObject::Create("Good")->AddComponent<UpdateOnly>();
    Step();
    Step();
    EXPECT_EQ(good->updates, 2);
    const auto exceptions = LinesOfType(LogType::Exception);
    // One entry for each of the two frames: a component that throws is not switched off and is
    // called again.
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_EQ(exceptions[0].message, "CustomFailure: update went wrong");
    EXPECT_FALSE(exceptions[0].stackTrace.empty());
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideUpdateAreWalked) {
    class NoUpdate : public Behaviour {
        VANTLE_TYPE(NoUpdate, "Tests.NoUpdate")
    };
    // The mask is worked out at compile time from the overrides of the type, so a wrong mask stops
    // the build and nothing is left to check at run time.
    static_assert(Behaviour::HookMaskOf<NoUpdate>() == 0);
    static_assert(Behaviour::HookMaskOf<UpdateOnly>() == 1u << static_cast<unsigned>(FrameHook::Update));
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyEvenWhenMemoryIsReused) {
    GameObject* go = GameObject::Create("Old");
    Ref<GameObject> ref = go;
    Ref<Transform> transformRef = go->transform();
    // Kept for comparing addresses only, never read through.
    const void* oldAddress = go;
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transformRef);
    bool reused = false;
    // Creates and destroys objects until the allocator hands out the old address again, at most
    // 1000 times. Without such a reuse the test still passes, having checked less.
    for (int i = 0; i < 1000 && !reused; ++i) {
        GameObject* fresh = GameObject::Create("New");
        reused = static_cast<const void*>(fresh) == oldAddress;
        EXPECT_EQ(ref.get(), nullptr);
        // The object that landed on the old address stays alive, so the check after the loop is
        // made with that memory in use.
        if (!reused) Object::DestroyImmediate(fresh);
    }
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, QuitRunsOnApplicationQuitThenTearsDownKeptObjectsToo) {
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<Probe>();
    Object::DontDestroyOnLoad(kept);
    GameObject::Create("Plain")->AddComponent<Probe>();
    Step();
    TakeJournal();
    // Quit only records the request. The hooks run in Shutdown.
    Application::Quit();
    EXPECT_TRUE(runtime().quitRequested());
    runtime().Shutdown();
    // Kept was created first and yet comes last in both phases: objects of the scene go before
    // those marked DontDestroyOnLoad. All quit hooks run before anything is disabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("Plain.OnApplicationQuit", "Kept.OnApplicationQuit", "Plain.OnDisable",
                                           "Plain.OnDestroy", "Kept.OnDisable", "Kept.OnDestroy"));
}

TEST_F(LifecycleTest, PauseIsForwardedToActiveBehaviours) {
    GameObject::Create("A")->AddComponent<Probe>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Probe>();
    off->SetActive(false);
    TakeJournal();
    Application::InjectPause(true);
    Application::InjectPause(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Pause", "A.Resume"));
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdatesAndReenablingResumesThem) {
    auto* probe = GameObject::Create("A")->AddComponent<Probe>();
    Step();
    TakeJournal();
    probe->SetEnabled(false);
    Step();
    probe->SetEnabled(true);
    Step();
    // Enabling again gives OnEnable but no second Start, and the frame spent disabled leaves no
    // line.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"));
}

}  // namespace
