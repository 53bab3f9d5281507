/*
 * Checks how tweens behave together and within the engine's frame: killing them all or by target,
 * time scale, the count of playing tweens, destroyed target objects, their place in the frame and
 * an engine restart. Tweens are mostly made between frames; Step or Steps then runs whole frames,
 * and the values, the set counter and the callback journal show which tweens still wrote. Watcher
 * samples a value twice per frame to pin down when the tween step runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/engine_tween/TweenFixture.h"

using namespace Engine;

namespace {

// Reads a value in LateUpdate and in the GUI pass, around the tween step.
class Watcher : public Behaviour {
    VANTLE_TYPE(Watcher, "Tests.Watcher")

  public:
    // Not owned and read without a null check, so it has to be set before the first frame runs.
    const float* watched = nullptr;
    // -1 is outside the values the tween produces, so a pass that did not run cannot be mistaken
    // for a reading of 0.
    float inLateUpdate = -1, inGui = -1;
    void LateUpdate() override { inLateUpdate = *watched; }
    void OnGUI() override { inGui = *watched; }
};

class TweensTest : public vantle::test::TweenFixture {};

TEST_F(TweensTest, KillAllStopsEverythingWithoutCompleting) {
    auto first = TweenOf(&a_, 1, 1);
    auto sequence = Tweens::Sequence();
    sequence->Append(TweenOf(&b_, 1, 1));
    Journal(*first, "first");
    Journal(*sequence, "sequence");
    Steps(2);
    // The sequence counts as one and its child is not counted separately, hence 2 for three
    // tweens.
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 2);
    EXPECT_EQ(Tweens::KillAll(), 2);
    const int setsAtKill = sets_;
    Steps(4);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    EXPECT_FLOAT_EQ(b_, 0.5f);
    EXPECT_EQ(sets_, setsAtKill);
    EXPECT_EQ(Count("first.complete") + Count("sequence.complete"), 0);
    EXPECT_EQ(Count("first.kill") + Count("sequence.kill"), 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweensTest, KillAllWithCompleteJumpsToTheEnd) {
    TweenOf(&a_, 1, 1);
    auto sequence = Tweens::Sequence();
    sequence->Append(TweenOf(&b_, 2, 1));
    Journal(*sequence, "sequence");
    Step(kQuarter);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_FLOAT_EQ(a_, 1);
    EXPECT_FLOAT_EQ(b_, 2);
    EXPECT_EQ(Count("sequence.complete"), 1);
}

TEST_F(TweensTest, KillAllFromATweenCallbackIsSafe) {
    TweenHandle<Tweener<float>> madeInCallback;
    auto killer = TweenOf(&a_, 1, 1);
    auto other = TweenOf(&b_, 1, 1);
    Journal(*killer, "killer");
    // Kills the tween whose callback is running as well as the one stepped after it. The new tween
    // is made after the kill and so survives.
    killer->OnUpdate([&] {
        Tweens::KillAll();
        madeInCallback = TweenOf(&c_, 1, 1);
    });
    Step(kQuarter);
    EXPECT_FALSE(killer.isActive());
    EXPECT_FALSE(other.isActive());
    EXPECT_EQ(Count("killer.complete"), 0);
    EXPECT_FLOAT_EQ(b_, 0);  // killed before its turn in the step
    ASSERT_TRUE(madeInCallback.isActive());
    EXPECT_FLOAT_EQ(c_, 0);  // made during the step: plays from the next one
    Step(kQuarter);
    EXPECT_FLOAT_EQ(c_, 0.25f);
}

TEST_F(TweensTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    auto scaled = TweenOf(&a_, 1, 1);
    auto independent = TweenOf(&b_, 1, 1);
    independent->SetUpdate(true);
    Time::SetTimeScale(0);
    Steps(2);
    EXPECT_FLOAT_EQ(a_, 0);
    EXPECT_FLOAT_EQ(b_, 0.5f);
    EXPECT_TRUE(scaled.isActive());
    Time::SetTimeScale(0.5f);
    Steps(2);
    // At half scale two quarters give 0.25 s of scaled time, while the unscaled tween gets its
    // full 0.5 s and reaches the end.
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_FLOAT_EQ(b_, 1);
}

TEST_F(TweensTest, KillByTargetLeavesTheOthers) {
    int first = 0, second = 0;
    TweenOf(&a_, 1, 1)->SetTarget(&first);
    TweenOf(&b_, 1, 1)->SetTarget(&second);
    Step(kQuarter);
    EXPECT_EQ(Tweens::Kill(&first), 1);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_FLOAT_EQ(b_, 0.5f);
}

TEST_F(TweensTest, PlayingCountLeavesOutPausedAndFinishedTweens) {
    TweenOf(&a_, 1, kQuarter);
    TweenOf(&b_, 1, 1)->SetDelay(1);
    auto paused = TweenOf(&c_, 1, 1);
    paused->Pause();
    // A tween still waiting out its delay counts as playing; a paused one does not.
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 2);
    Step(kQuarter);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
}

TEST_F(TweensTest, ATweenOnADestroyedObjectIsKilledAndNeverTouchesIt) {
    GameObject* go = GameObject::Create("Target");
    int sets = 0;
    auto tween = Tweens::To([] { return 0.0f; }, [&sets](float) { ++sets; }, 1, 1);
    tween->SetTarget(go);
    auto scale = DOScale(go->transform(), 2, 1);
    Journal(*tween, "tween");
    Step(kQuarter);
    Object::Destroy(go);  // at the end of the frame: this frame's step still plays
    Step(kQuarter);
    EXPECT_EQ(sets, 2);
    Steps(2);
    EXPECT_EQ(sets, 2);
    EXPECT_FALSE(tween.isActive());
    // DOScale ties its tween to the object by itself; no SetTarget call was made for it.
    EXPECT_FALSE(scale.isActive());
    EXPECT_EQ(Count("tween.kill"), 1);
    EXPECT_EQ(Count("tween.complete"), 0);
}

TEST_F(TweensTest, InASequenceATweenOnADestroyedObjectDropsOutAndTheRestPlaysOn) {
    GameObject* go = GameObject::Create("Target");
    int sets = 0;
    auto onTarget = Tweens::To([] { return 0.0f; }, [&sets](float) { ++sets; }, 1, 1);
    onTarget->SetTarget(go);
    auto sequence = Tweens::Sequence();
    sequence->Append(onTarget).Join(DOScale(go->transform(), 2, 1)).Join(TweenOf(&a_, 1, 1));
    Step(kQuarter);
    // Unlike Destroy this takes effect before the next step, so the setter's count stays at 1 from
    // the first quarter. The joined tween on a_ started alongside the others and still reaches 1
    // after four quarters.
    Object::DestroyImmediate(go);
    Steps(3);
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(onTarget.isActive());
    EXPECT_FLOAT_EQ(a_, 1);
    EXPECT_FALSE(sequence.isActive());
}

TEST_F(TweensTest, TweensStepAfterLateUpdateAndBeforeTheGuiPass) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->watched = &a_;
    Step(kQuarter);  // Start
    TweenOf(&a_, 1, 1);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(watcher->inLateUpdate, 0);
    EXPECT_FLOAT_EQ(watcher->inGui, 0.25f);
}

TEST_F(TweensTest, ANewEngineStartsWithoutTheOldOnesTweens) {
    TweenOf(&a_, 1, 1);
    Step(kQuarter);
    StopEngine();
    StartEngine();
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
    TweenOf(&b_, 1, 1);
    Step(kQuarter);
    // The old tween's last write remains, but the new engine does not play it on.
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_FLOAT_EQ(b_, 0.25f);
}

}  // namespace
