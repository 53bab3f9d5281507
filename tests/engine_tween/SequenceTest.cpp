/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline and play them as a
 * unit. Each test builds a sequence, advances it in fixed steps and compares the fixture's float
 * values, or its journal of callback names, with what the timeline gives at that moment. Building
 * has to come before the first step, because a sequence that has started refuses additions. The
 * remaining tests cover loops, restarting, killing, nesting and the arguments that are refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "tests/engine_tween/TweenFixture.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

class SequenceTest : public vantle::test::TweenFixture {
  protected:
    struct Values {
        float a, b, c;
    };
    void ExpectValues(Values expected, const char* when) {
        EXPECT_NEAR(a_, expected.a, 1e-5) << when;
        EXPECT_NEAR(b_, expected.b, 1e-5) << when;
        EXPECT_NEAR(c_, expected.c, 1e-5) << when;
    }
};

TEST_F(SequenceTest, InsertAndJoinLandOnTheExpectedValues) {
    // Append places a tween at the end of the timeline, Join at the start of the one added before
    // it, and Insert at a given time. The last Join therefore starts at 0.5 along with c, not at 1
    // with the second tween of a.
    auto sequence = Tweens::Sequence();
    sequence
        ->Append(TweenOf(&a_, 1, 1))       // a: 0 -> 1 over [0, 1]
        .Join(TweenOf(&b_, 2, 0.5f))       // b: 0 -> 2 over [0, 0.5]
        .Append(TweenOf(&a_, 3, 1))        // a: 1 -> 3 over [1, 2], from where the first left it
        .Insert(0.5f, TweenOf(&c_, 4, 1))  // c: 0 -> 4 over [0.5, 1.5]
        .Join(TweenOf(&b_, 0, 0.5f));      // b: 2 -> 0 over [0.5, 1]
    Journal(*sequence, "s");
    EXPECT_DOUBLE_EQ(sequence->Duration(), 2);

    Step(kQuarter);
    ExpectValues({0.25f, 1, 0}, "at 0.25");
    Step(kQuarter);
    ExpectValues({0.5f, 2, 0}, "at 0.5");
    Step(kQuarter);
    // Here b is halfway back from 2 to 0, and c is a quarter of the way to 4, so both are 1.
    ExpectValues({0.75f, 1, 1}, "at 0.75");
    Step(kQuarter);
    ExpectValues({1, 0, 2}, "at 1");
    Steps(2);
    ExpectValues({2, 0, 4}, "at 1.5");
    EXPECT_TRUE(sequence.isActive());
    Steps(2);
    ExpectValues({3, 0, 4}, "at 2");
    EXPECT_FALSE(sequence.isActive());
    EXPECT_EQ(Count("s.complete"), 1);
}

TEST_F(SequenceTest, AFrameThatJumpsOverATweenCompletesItBeforeTheNextStarts) {
    auto first = TweenOf(&a_, 1, 0.125f);
    Journal(*first, "first");
    auto sequence = Tweens::Sequence();
    sequence->Append(first).Append(TweenOf(&a_, 3, 0.125f));
    // The step runs 0.0625 past the end of the first tween, half of the second one's 0.125. The
    // second reads its start value from a_, so the first must be brought to 1 beforehand or the
    // result would not be 2.
    Step(0.1875);
    EXPECT_NEAR(a_, 2, 1e-5);  // halfway through 1 -> 3
    EXPECT_EQ(Count("first.complete"), 1);
}

TEST_F(SequenceTest, IntervalsShiftWhatFollowsOrWhatWasThere) {
    auto sequence = Tweens::Sequence();
    // The prepended interval moves a to [0.25, 0.75]. The gap then lasts until 1.25 and b runs
    // over [1.25, 1.75].
    sequence->Append(TweenOf(&a_, 1, 0.5f))
        .PrependInterval(0.25f)
        .AppendInterval(0.5f)
        .Append(TweenOf(&b_, 1, 0.5f));
    EXPECT_DOUBLE_EQ(sequence->Duration(), 1.75);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 0);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(a_, 0.5f);
    Steps(3);
    EXPECT_FLOAT_EQ(a_, 1);
    EXPECT_FLOAT_EQ(b_, 0);
    Step(kQuarter);
    EXPECT_FLOAT_EQ(b_, 0.5f);
}

TEST_F(SequenceTest, CallbacksRunOnceEachTimeTheirPositionIsPassed) {
    auto sequence = Tweens::Sequence();
    sequence->AppendCallback([this] { journal_.push_back("start"); })
        .Append(TweenOf(&a_, 1, 1))
        .AppendCallback([this] { journal_.push_back("end"); })
        .InsertCallback(0.5f, [this] { journal_.push_back("middle"); })
        .SetLoops(2);
    // Two steps land exactly on 0.5, so a callback counts as passed when the time reaches its
    // position. It runs in time order even though it was added after "end".
    Steps(2);
    EXPECT_THAT(journal_, ElementsAre("start", "middle"));
    Steps(6);
    EXPECT_THAT(journal_, ElementsAre("start", "middle", "end", "start", "middle", "end"));
}

TEST_F(SequenceTest, ARestartFromItsOwnCallbackStartsItOver) {
    auto sequence = Tweens::Sequence();
    bool restarted = false;
    sequence->Append(TweenOf(&a_, 1, 1))
        .InsertCallback(0.25f,
                        [&] {
                            // The flag makes this restart once. Without it, each pass over 0.25
                            // would restart the sequence and it would never get further.
                            if (!std::exchange(restarted, true)) sequence->Restart();
                        })
        .Insert(0.25f, TweenOf(&b_, 1, 1));
    Step(0.3125);  // passes the callback, which restarts it: what comes after does not play on from before
    // If the rest of the interrupted step were still played, a_ would be 0.3125 and b_ 0.0625
    // already at this point.
    EXPECT_FLOAT_EQ(a_, 0);
    EXPECT_FLOAT_EQ(b_, 0);
    Step(0.3125);
    EXPECT_FLOAT_EQ(a_, 0.3125f);
    EXPECT_FLOAT_EQ(b_, 0.0625f);
}

TEST_F(SequenceTest, LoopsRestartOrPlayBackwards) {
    auto restart = Tweens::Sequence();
    restart->Append(TweenOf(&a_, 1, 1)).SetLoops(2, LoopType::Restart);
    auto yoyo = Tweens::Sequence();
    yoyo->Append(TweenOf(&b_, 1, 1)).SetLoops(2, LoopType::Yoyo);
    // Five quarters are one full loop plus 0.25. The restarting sequence is at 0.25 again, while
    // the yoyo has come back from 1 to 0.75.
    Steps(5);
    EXPECT_NEAR(a_, 0.25f, 1e-5);
    EXPECT_NEAR(b_, 0.75f, 1e-5);
    Steps(3);
    EXPECT_NEAR(a_, 1, 1e-5);
    EXPECT_NEAR(b_, 0, 1e-5);
    EXPECT_FALSE(restart.isActive());
    EXPECT_FALSE(yoyo.isActive());
}

TEST_F(SequenceTest, ItsEaseShapesItsOwnTime) {
    auto sequence = Tweens::Sequence();
    sequence->Append(TweenOf(&a_, 1, 1)).SetEase(Ease::InQuad);
    // Halfway through, InQuad turns 0.5 into 0.25, and the linear inner tween shows that position
    // directly.
    Steps(2);
    EXPECT_NEAR(a_, 0.25f, 1e-5);
}

TEST_F(SequenceTest, KillingItKillsWhatIsInsideAndLeavesTheValues) {
    auto inner = TweenOf(&a_, 1, 1);
    Journal(*inner, "inner");
    auto sequence = Tweens::Sequence();
    sequence->Append(inner);
    Step(kQuarter);
    // Killing is not completing: the inner tween reports a kill, and a_ keeps the value it had
    // reached instead of jumping to 1.
    sequence->Kill();
    EXPECT_FALSE(inner.isActive());
    EXPECT_EQ(Count("inner.kill"), 1);
    EXPECT_EQ(Count("inner.complete"), 0);
    Steps(2);
    EXPECT_FLOAT_EQ(a_, 0.25f);
}

TEST_F(SequenceTest, RefusesWhatWouldBreakItsTimeline) {
    auto sequence = Tweens::Sequence();
    auto inner = TweenOf(&a_, 1, 1);
    sequence->Append(inner);
    // A nested tween belongs to its sequence.
    EXPECT_THROW(inner->Kill(), std::logic_error);
    EXPECT_THROW(inner->Pause(), std::logic_error);
    EXPECT_THROW(inner->SetLoops(2), std::logic_error);
    EXPECT_THROW(Tweens::Sequence()->Append(inner), std::invalid_argument);
    EXPECT_THROW(sequence->Append(sequence), std::invalid_argument);
    auto forever = TweenOf(&b_, 1, 1);
    // An endless tween has no finite duration, so nothing could be placed after it.
    forever->SetLoops(-1);
    EXPECT_THROW(sequence->Append(forever), std::invalid_argument);
    EXPECT_THROW(sequence->Insert(-1, TweenOf(&b_, 1, 1)), std::invalid_argument);
    auto started = TweenOf(&c_, 1, 1);
    // This step starts both the loose tween and the sequence. That is why the tween can no longer
    // be nested, and the sequence no longer extended.
    Step(kQuarter);
    EXPECT_THROW(Tweens::Sequence()->Append(started), std::invalid_argument);
    EXPECT_THROW(sequence->Append(TweenOf(&b_, 1, 1)), std::logic_error);
    EXPECT_THROW(sequence->AppendInterval(1), std::logic_error);
    // Nothing of the refused was taken in: the sequence plays on as built.
    Steps(3);
    EXPECT_NEAR(a_, 1, 1e-5);
    EXPECT_FALSE(sequence.isActive());
}

TEST_F(SequenceTest, SequencesNest) {
    auto inner = Tweens::Sequence();
    inner->Append(TweenOf(&a_, 1, 0.5f)).Append(TweenOf(&b_, 1, 0.5f));
    auto outer = Tweens::Sequence();
    // One loop is the 0.5 interval plus the inner second, 1.5 in all. After 2 seconds the yoyo is
    // 0.5 into its way back, at position 1, where a has finished and b has not begun. At 2.25 it
    // is at 0.75, halfway through a.
    outer->AppendInterval(0.5f).Append(inner).SetLoops(2, LoopType::Yoyo);
    Steps(4);
    EXPECT_NEAR(a_, 1, 1e-5);
    EXPECT_NEAR(b_, 0, 1e-5);
    Step(kQuarter);
    EXPECT_NEAR(b_, 0.5f, 1e-5);
    Steps(3);  // the backward loop is back at the inner sequence's middle
    EXPECT_NEAR(b_, 0, 1e-5);
    EXPECT_NEAR(a_, 1, 1e-5);
    Step(kQuarter);
    EXPECT_NEAR(a_, 0.5f, 1e-5);
}

}  // namespace
