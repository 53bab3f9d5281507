/*
 * Follows a single tween through its life: start value, easing, delay, loops, callbacks, control
 * calls and the errors it raises. A test builds a tween with TweenOf or Tweens::To, may attach
 * Journal to record its callbacks as strings, then moves time on with Step or Steps and compares
 * the written value with hand-computed numbers. Delay and loops have to be set before the first
 * step, because a started tween refuses them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/engine_tween/TweenFixture.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

class TweenerTest : public vantle::test::TweenFixture {};

TEST_F(TweenerTest, PlaysFromTheStartValueToTheEndAndIsKilledWhenComplete) {
    a_ = 2;
    auto tween = TweenOf(&a_, 6, 1);
    Journal(*tween, "t");
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 3);
    Steps(2);
    EXPECT_FLOAT_EQ(a_, 5);
    EXPECT_FLOAT_EQ(tween->Elapsed(), 0.75);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 6);
    EXPECT_FALSE(tween.isActive());
    EXPECT_EQ(Count("t.complete"), 1);
    EXPECT_EQ(Count("t.kill"), 1);
    Steps(2);
    // Four quarter-second steps cover the duration with one write each; the two steps after the
    // kill add none.
    EXPECT_EQ(sets_, 4);
}

TEST_F(TweenerTest, EasesWithOutQuadUnlessTold) {
    // Built directly, because tweens from TweenOf advance linearly in these tests and would not
    // show the default curve.
    auto tween = Tweens::To([this] { return a_; }, [this](float v) { a_ = v; }, 8, 1);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    Steps(2);
    EXPECT_FLOAT_EQ(a_, 6);  // 8 * (1 - 0.5^2)
}

TEST_F(TweenerTest, DelayLeavesTheValueAloneAndTheStartIsReadWhenItEnds) {
    auto tween = TweenOf(&a_, 10, 1);
    tween->SetDelay(0.5f);
    Step(kQuarter);
    EXPECT_EQ(sets_, 0);
    a_ = 6;  // changed during the delay: the tween starts from here
    // This step both ends the delay and plays: 0.25 s goes to the rest of the delay, and the other
    // 0.0625 s to the tween instead of being lost.
    Step(0.3125);
    EXPECT_FLOAT_EQ(a_, 6.25f);  // 1/16 s into 6 -> 10
    EXPECT_FLOAT_EQ(tween->startValue(), 6);
}

struct LoopCase {
    LoopType type;
    // Pairs of total quarter-second steps and the value expected then. The counts must rise,
    // because the test steps forward by the difference.
    std::vector<std::pair<int, float>> valueAfterQuarters;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the parameter with it.
// The table is indexed by the enum's value, so its order must match LoopType.
void PrintTo(const LoopCase& c, std::ostream* out) {
    const char* names[] = {"Restart", "Yoyo", "Incremental"};
    *out << names[static_cast<int>(c.type)];
}

class TweenerLoopTest : public vantle::test::TweenFixture, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenerLoopTest, ThreeLoopsOfZeroToTenInOneSecond) {
    auto tween = TweenOf(&a_, 10, 1);
    tween->SetLoops(3, GetParam().type);
    Journal(*tween, "t");
    int done = 0;
    for (const auto& [quarters, value] : GetParam().valueAfterQuarters) {
        Steps(quarters - done);
        done = quarters;
        EXPECT_NEAR(a_, value, 1e-4) << "after " << quarters << " quarters";
    }
    // The last loop reports a step too, next to the single completion.
    EXPECT_EQ(Count("t.step"), 3);
    EXPECT_EQ(Count("t.complete"), 1);
    EXPECT_FALSE(tween.isActive());
}

// One loop is four quarters. At 11 quarters the third loop is three quarters through: Restart
// gives 7.5 and Incremental 2 * 10 + 7.5 = 27.5. Yoyo runs its second loop backwards, so 5
// quarters give 10 - 2.5 = 7.5, and its third forwards, so it ends on 10.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenerLoopTest,
    testing::Values(LoopCase{LoopType::Restart, {{2, 5}, {5, 2.5f}, {11, 7.5f}, {12, 10}}},
                    LoopCase{LoopType::Yoyo, {{2, 5}, {4, 10}, {5, 7.5f}, {9, 2.5f}, {12, 10}}},
                    LoopCase{LoopType::Incremental, {{2, 5}, {5, 12.5f}, {11, 27.5f}, {12, 30}}}));

TEST_F(TweenerTest, InfiniteLoopsPlayOnAndCompleteDoesNothing) {
    auto tween = TweenOf(&a_, 4, 0.5f);
    tween->SetLoops(-1, LoopType::Restart);
    Steps(41);  // 10.25 s
    // 10.25 s / 0.5 s = 20.5 loops: 20 are complete and the next is halfway to 4.
    EXPECT_FLOAT_EQ(a_, 2);
    EXPECT_EQ(tween->CompletedLoops(), 20);
    tween->Complete();
    EXPECT_TRUE(tween.isActive());
    tween.Kill();
    EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenerTest, CallbacksRunInOrder) {
    auto tween = TweenOf(&a_, 1, 0.5f);
    tween->SetDelay(0.25f).SetLoops(2);
    Journal(*tween, "t");
    // A delay of 0.25 s plus two loops of 0.5 s is exactly five steps. The first is used up by the
    // delay yet already reports start and update.
    Steps(5);
    EXPECT_THAT(journal_, ElementsAre("t.start", "t.update",                           // delay over
                                      "t.update",                                      // 0.25
                                      "t.update", "t.step",                            // 0.5: first loop done
                                      "t.update",                                      // 0.75
                                      "t.update", "t.step", "t.complete", "t.kill"));  // 1.0
}

TEST_F(TweenerTest, RelativeEndIsAnOffsetFromTheStart) {
    a_ = 3;
    TweenOf(&a_, 2, 0.5f)->SetRelative();
    Steps(2);
    EXPECT_FLOAT_EQ(a_, 5);
}

TEST_F(TweenerTest, PausePlayAndRestart) {
    auto tween = TweenOf(&a_, 1, 1);
    Step(kQuarter);
    tween->Pause();
    Steps(2);
    EXPECT_FLOAT_EQ(a_, 0.25f);
    EXPECT_FALSE(tween->isPlaying());
    tween->Play();
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    a_ = 7;  // a restart goes back to the start value taken at the start, not to what is there now
    tween->Restart();
    EXPECT_FLOAT_EQ(a_, 0);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 0.25f);
}

TEST_F(TweenerTest, CompleteAndKillWithCompleteJumpToTheEnd) {
    auto first = TweenOf(&a_, 4, 1);
    auto second = TweenOf(&b_, 8, 1);
    Journal(*first, "first");
    Journal(*second, "second");
    Step(kQuarter);
    first->Complete();
    second->Kill(true);
    EXPECT_FLOAT_EQ(a_, 4);
    EXPECT_FLOAT_EQ(b_, 8);
    EXPECT_EQ(Count("first.complete"), 1);
    EXPECT_EQ(Count("second.complete"), 1);
    EXPECT_EQ(Count("second.kill"), 1);
    EXPECT_FALSE(first.isActive());
}

TEST_F(TweenerTest, ARestartFromItsOwnCallbackTakesOver) {
    auto tween = TweenOf(&a_, 1, kQuarter);
    Journal(*tween, "t");
    bool restarted = false;
    tween->OnUpdate([&] {
        // std::exchange lets only the first update restart; otherwise each run would restart
        // itself and not finish.
        if (!std::exchange(restarted, true)) tween->Restart();
    });
    Step(kQuarter);  // reaches the end, then the restart: the end of the old run is not reported
    EXPECT_FLOAT_EQ(a_, 0);
    EXPECT_EQ(Count("t.complete"), 0);
    EXPECT_TRUE(tween.isActive());
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 1);
    EXPECT_EQ(Count("t.complete"), 1);
    EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenerTest, ASetterThatThrowsIsLoggedAndKillsTheTween) {
    int calls = 0;
    auto tween = Tweens::To([] { return 0.0f; },
                            [&calls](float) {
                                ++calls;
                                throw std::runtime_error("setter broke");
                            },
                            1, 1);
    Steps(3);
    // Three steps but one call: the exception does not leave Steps, and the dead tween is not
    // stepped again.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.isActive());
    EXPECT_TRUE(Logged("setter broke"));
}

TEST_F(TweenerTest, RefusesBadTimingAndChangesOnceStarted) {
    EXPECT_THROW(TweenOf(&a_, 1, -1), std::invalid_argument);
    EXPECT_THROW(Tweens::To(
                     nullptr, [](float) {}, 1, 1),
                 std::invalid_argument);
    auto tween = TweenOf(&a_, 1, 1);
    // Checked before the first step, so that the negative value is what gets refused and not a
    // late change.
    EXPECT_THROW(tween->SetDelay(-0.5f), std::invalid_argument);
    Step(kQuarter);
    EXPECT_THROW(tween->SetLoops(2), std::logic_error);
    EXPECT_THROW(tween->SetDelay(1), std::logic_error);
    tween->SetEase(Ease::InQuad);  // the curve may change at any time
    Step(kQuarter);
    // The new curve applies to the whole progress, not just the rest: halfway in, 0.5^2 = 0.25.
    EXPECT_FLOAT_EQ(a_, 0.25f);
}

TEST_F(TweenerTest, AHandleOutlivesItsTweenSafely) {
    auto tween = TweenOf(&a_, 1, kQuarter);
    Steps(2);
    EXPECT_EQ(tween.get(), nullptr);
    EXPECT_FALSE(tween.isActive());
    // Kill on the handle does nothing for a dead tween, while the arrow throws instead of giving
    // access to it.
    tween.Kill();
    EXPECT_THROW(tween->Pause(), std::logic_error);
}

TEST_F(TweenerTest, NeedsARunningEngine) {
    StopEngine();
    EXPECT_THROW(TweenOf(&a_, 1, 1), std::logic_error);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
