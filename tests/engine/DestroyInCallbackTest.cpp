/*
 * Makes hooks destroy, deactivate or reactivate objects while the engine is still walking those
 * same objects, then compares the exact order of the hooks that ran. Tests mostly build an
 * inactive object, store actions in the `on` table of its Hooked components and then activate,
 * step or destroy it. The static journal in Hooked is the only record, so tests empty it with
 * TakeJournal just before the part they check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tests/engine/Hooked.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using vantle::test::Hooked;

namespace {

// Objects and components destroyed at once from inside their own callbacks (or a parent's, or a
// sibling's): nothing the engine still runs may touch them, and every other component keeps its
// full lifecycle.
class DestroyInCallbackTest : public vantle::test::EngineFixture {
protected:
    // The journal is static and outlives each fixture, so lines of an earlier test are dropped
    // before the engine starts.
    DestroyInCallbackTest() {
        Hooked::journal().clear();
        StartEngine();
    }
    std::vector<std::string> TakeJournal() { return std::exchange(Hooked::journal(), {}); }

    // An inactive object with labelled components, set up before anything wakes.
    GameObject* Dormant(const char* name, std::initializer_list<const char*> labels,
                        std::vector<Hooked*>* out = nullptr) {
        GameObject* go = GameObject::Create(name);
        // On an active object AddComponent would run Awake at once, before the label and the
        // test's actions are set.
        go->SetActive(false);
        for (const char* label : labels) {
            auto* h = go->AddComponent<Hooked>();
            h->label = label;
            if (out) out->push_back(h);
        }
        return go;
    }
};

TEST_F(DestroyInCallbackTest, AComponentThatDestroysItselfInAwakeGetsNothingMore) {
    std::vector<Hooked*> parts;
    GameObject* go = Dormant("A", {"self", "after"}, &parts);
    parts[0]->on[Hooked::Awake_] = [](Hooked& h) { Object::DestroyImmediate(&h); };
    go->SetActive(true);
    Step();
    // A component that dies in Awake was never enabled, so it gets OnDestroy without OnDisable.
    // Its neighbour still goes through the whole sequence.
    EXPECT_THAT(TakeJournal(), ElementsAre("self.Awake", "self.OnDestroy", "after.Awake", "after.OnEnable",
                                           "after.Start", "after.Update"));
    EXPECT_THAT(go->GetComponents<Hooked>(), ElementsAre(parts[1]));
}

TEST_F(DestroyInCallbackTest, AnObjectDestroyedAtOnceFromEachHookOfItsComponentIsLeftAlone) {
    // Relies on the enumerators from Awake_ to Update_ being consecutive. OnDisable and OnDestroy
    // have tests of their own below.
    for (int hook = Hooked::Awake_; hook <= Hooked::Update_; ++hook) {
        SCOPED_TRACE(hook);
        std::vector<Hooked*> parts;
        GameObject* go = Dormant("Victim", {"a", "b"}, &parts);
        GameObject* child = GameObject::Create("Child", go->transform());
        child->AddComponent<Hooked>()->label = "child";
        // The raw pointer dangles once the action has run, so the later check needs a Ref, which
        // reads empty for a destroyed object.
        const Ref<GameObject> handle(go);
        parts[0]->on[hook] = [go](Hooked&) { Object::DestroyImmediate(go); };
        go->SetActive(true);
        Step();
        // A second frame would reveal a dead component still held in one of the engine's update
        // lists.
        Step();
        EXPECT_FALSE(handle);
        const std::vector<std::string> journal = TakeJournal();
        for (const std::string& line : journal) EXPECT_EQ(line.find('!'), std::string::npos) << line;
        // Each component that woke gets OnDestroy once, after its OnDisable when it was enabled.
        for (const char* label : {"a", "b", "child"}) {
            // Compares whole lines, so a hook that ran on a destroyed component, journalled with a
            // trailing '!', does not count as a match.
            const auto count = [&](const std::string& what) {
                return std::count(journal.begin(), journal.end(), std::string(label) + "." + what);
            };
            EXPECT_LE(count("OnDisable"), 1) << label;
            // A component that had not woken when the object died counts 0 on both sides, so the
            // equalities hold for it as well.
            EXPECT_EQ(count("OnDestroy"), count("Awake")) << label;
            EXPECT_EQ(count("OnDisable"), count("OnEnable")) << label;
        }
    }
}

TEST_F(DestroyInCallbackTest, DestroyingAnEarlierSiblingInAwakeDoesNotSkipTheNextOne) {
    std::vector<Hooked*> parts;
    GameObject* go = Dormant("A", {"first", "second", "third"}, &parts);
    Hooked* first = parts[0];
    // Removing the first entry while the second is awake moves the third into the second's place.
    // A walk that simply went on to the next index would miss it.
    parts[1]->on[Hooked::Awake_] = [first](Hooked&) { Object::DestroyImmediate(first); };
    go->SetActive(true);
    Step();
    // The first component's OnDisable and OnDestroy run nested inside second.Awake, hence before
    // second.OnEnable.
    EXPECT_THAT(TakeJournal(), ElementsAre("first.Awake", "first.OnEnable", "second.Awake", "first.OnDisable",
                                           "first.OnDestroy", "second.OnEnable", "third.Awake", "third.OnEnable",
                                           "second.Start", "third.Start", "second.Update", "third.Update"));
}

TEST_F(DestroyInCallbackTest, AChildDestroyingItselfInOnDestroyDuringItsParentsDestroyGetsItOnce) {
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<Hooked>()->label = "parent";
    GameObject* child = GameObject::Create("Child", parent->transform());
    auto* inner = child->AddComponent<Hooked>();
    inner->label = "child";
    // By now the child is already being destroyed with its parent, so this request must not start
    // a second round.
    inner->on[Hooked::OnDestroy_] = [child](Hooked&) { Object::DestroyImmediate(child); };
    TakeJournal();
    Object::DestroyImmediate(parent);
    // The whole tree is disabled, parent first, before any OnDestroy runs.
    EXPECT_THAT(TakeJournal(), ElementsAre("parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                           "child.OnDestroy"));
}

TEST_F(DestroyInCallbackTest, AComponentDestroyingItselfFromOnDisableLeavesTheOthersDisabledBeforeDestroyed) {
    std::vector<Hooked*> parts;
    GameObject* go = Dormant("A", {"first", "second", "third"}, &parts);
    go->SetActive(true);
    parts[0]->on[Hooked::OnDisable_] = [](Hooked& h) { Object::DestroyImmediate(&h); };
    TakeJournal();
    Object::DestroyImmediate(go);
    // The first component is destroyed inside its own OnDisable. The other two still finish the
    // disable pass before either gets OnDestroy. No Start appears because no frame was stepped.
    EXPECT_THAT(TakeJournal(), ElementsAre("first.OnDisable", "first.OnDestroy", "second.OnDisable",
                                           "third.OnDisable", "second.OnDestroy", "third.OnDestroy"));
}

TEST_F(DestroyInCallbackTest, ADeferredDestroyFollowedByAnImmediateOneFromOnDestroyRunsOnce) {
    GameObject* go = GameObject::Create("A");
    auto* h = go->AddComponent<Hooked>();
    h->label = "a";
    h->on[Hooked::OnDestroy_] = [go](Hooked&) {
        Object::DestroyImmediate(go);
        Object::Destroy(go);
    };
    Object::Destroy(go);
    TakeJournal();
    // The queued destroy is carried out in this frame. The next one would show a repeat if the
    // Destroy call inside the hook had queued the object again.
    Step();
    Step();
    // The object was marked before its first frame, so it gets neither Start nor Update.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST_F(DestroyInCallbackTest, AnObjectSwitchedBackOnFromOnDisableKeepsItsOtherComponentsEnabled) {
    std::vector<Hooked*> parts;
    GameObject* go = Dormant("A", {"a", "b"}, &parts);
    go->SetActive(true);
    // Gets Start out of the way, so the frame after the switch shows updates alone.
    Step();
    parts[0]->on[Hooked::OnDisable_] = [go](Hooked& h) {
        h.on[Hooked::OnDisable_] = nullptr;
        go->SetActive(true);
    };
    TakeJournal();
    go->SetActive(false);
    Step();
    // The object is active again before the walk reaches b, so b sees neither OnDisable nor
    // another OnEnable and simply keeps updating.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.OnEnable", "a.Update", "b.Update"));
}

// Found by the torture run: callbacks of a tree being destroyed that put a new child under it or
// switch it back on, also when the destroy came from inside another object's deactivation.
TEST_F(DestroyInCallbackTest, WhatACallbackAddsToADyingTreeNeverWakes) {
    for (const bool fromDeactivation : {false, true}) {
        SCOPED_TRACE(fromDeactivation);
        GameObject* outer = GameObject::Create("Outer");
        GameObject* dying = GameObject::Create("Dying", outer->transform());
        GameObject* inner = GameObject::Create("Inner", dying->transform());
        auto* trigger = dying->AddComponent<Hooked>();
        trigger->label = "trigger";
        auto* builder = inner->AddComponent<Hooked>();
        builder->label = "builder";
        // Runs late in the destruction: it hangs a new object under a dying parent, then switches
        // the dying root off and on, which would normally wake that object.
        builder->on[Hooked::OnDestroy_] = [inner, dying](Hooked&) {
            GameObject::Create("Late", inner->transform())->AddComponent<Hooked>()->label = "late";
            dying->SetActive(false);
            dying->SetActive(true);
        };
        TakeJournal();
        if (fromDeactivation) {
            // Deactivating the outer object calls this hook, so the destroy begins in the middle
            // of another object's deactivation walk.
            trigger->on[Hooked::OnDisable_] = [dying](Hooked&) { Object::DestroyImmediate(dying); };
            outer->SetActive(false);
        } else {
            Object::DestroyImmediate(dying);
        }
        Step();
        // Both routes give the same four lines. The trigger's OnDisable is not repeated when its
        // destroy starts from inside that hook, and no line of "late" appears.
        EXPECT_THAT(TakeJournal(), ElementsAre("trigger.OnDisable", "builder.OnDisable", "trigger.OnDestroy",
                                               "builder.OnDestroy"));
        // The outer object survives both routes and is removed so that the next turn starts
        // without it.
        Object::DestroyImmediate(outer);
    }
}

}  // namespace
