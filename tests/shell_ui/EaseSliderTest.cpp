/*
 * Checks how a progress bar's shown value eases towards, and past, the real progress it was given.
 * The slider and the easing component sit on one object, so a test can set the shown value through
 * slider_ and the real one through bar_. Single steps are driven by Advance with a chosen frame
 * time, longer runs by engine frames of a sixtieth of a second. Calls of the consistency callback
 * gather in caughtUp_.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIComponents.h"
#include "shell/ui/EaseSlider.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using Engine::Slider;

class EaseSliderTest : public EngineFixture {
protected:
    EaseSliderTest() {
        StartEngine();
        Engine::UIComponents::Register();
        Engine::GameObject* go = Engine::GameObject::Create("Bar");
        slider_ = go->AddComponent<Slider>();
        bar_ = go->AddComponent<EaseSlider>();
        bar_->consistencyCallback = [this](float real) { caughtUp_.push_back(real); };
    }

    Slider* slider_;
    EaseSlider* bar_;
    std::vector<float> caughtUp_;
};

// shown and real are the state before the frame; expectedStep is what one frame adds to shown, and
// caughtUp tells whether the callback fires in it.
struct StepCase {
    const char* name;
    float shown;
    float real;
    float expectedStep;
    bool caughtUp;
};

TEST_F(EaseSliderTest, OneFrameMovesByTheSpeedForTheGap) {
    // At 1/60 s a frame, 1/120 is a speed of 0.5 a second, 1/600 is 0.1 and 1/30 is 2. A gap of
    // 0.1 slows the first: 0.00833 - 0.00333 = 0.005. Steps are cut at the hold point 0.9 and at
    // 1: from 0.98 a full 1/30 would reach 1.013, so only 0.02 is added.
    const StepCase cases[] = {
        {"far behind", 0.0f, 0.3f, 1.0f / 120, false},
        {"a little behind", 0.2f, 0.3f, 1.0f / 120 - 0.5f / 150, false},
        {"level with the real progress", 0.3f, 0.3f, 1.0f / 120, false},
        {"ahead creeps", 0.5f, 0.3f, 1.0f / 600, false},
        {"the last bit to the hold point", 0.8995f, 0.3f, 0.0005f, true},
        {"waiting at the hold point", 0.9f, 0.3f, 0.0f, true},
        {"complete fills fast", 0.5f, 1.0f, 1.0f / 30, false},
        {"complete never overshoots", 0.98f, 1.0f, 0.02f, false},
        {"past the hold point heads for the end", 0.95f, 0.95f, 1.0f / 120, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One bar serves all cases, so calls left from the case before must not count for this
        // one.
        caughtUp_.clear();
        slider_->SetValue(c.shown);
        bar_->SetValue(c.real);
        bar_->Advance(1.0f / 60);
        EXPECT_NEAR(c.shown + c.expectedStep, bar_->GetValueForDisplay(), 1e-5f);
        EXPECT_EQ(c.caughtUp, !caughtUp_.empty());
        if (c.caughtUp) {
            EXPECT_FLOAT_EQ(c.real, caughtUp_.front());
        }
    }
}

TEST_F(EaseSliderTest, CreepsToTheHoldPointThenFillsOnceComplete) {
    bar_->SetValue(0.3f);
    // From 0.3 on the bar creeps by 1/600 a frame, so the last 0.6 alone takes about 360 frames,
    // well under the limit of 2000.
    ASSERT_TRUE(RunUntil([&] { return bar_->GetValueForDisplay() >= 0.9f - 1e-6f; }, 2000));
    const int reachedAt = Engine::Time::frameCount();
    // The condition is never true, so this simply runs all 30 frames.
    RunUntil([] { return false; }, 30);
    EXPECT_NEAR(0.9f, bar_->GetValueForDisplay(), 1e-6f);  // waits there
    EXPECT_GE(caughtUp_.size(), 30u);                      // and says so every frame
    EXPECT_GT(reachedAt, 100);                             // it crept: no jump

    bar_->SetValue(1.0f);
    Step();
    // Completion lifts the hold: three frames of 1/30 cover the 0.1 that is left.
    EXPECT_NEAR(0.9f + 1.0f / 30, bar_->GetValueForDisplay(), 1e-5f);
    Step();
    Step();
    EXPECT_NEAR(1.0f, bar_->GetValueForDisplay(), 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, bar_->GetValue());
}

// A real value of 0 is a case of its own: the bar neither creeps ahead nor reports that it has
// caught up.
TEST_F(EaseSliderTest, SetValueClampsAndZeroHoldsTheBarStill) {
    bar_->SetValue(1.5f);
    EXPECT_FLOAT_EQ(1.0f, bar_->GetValue());
    bar_->SetValue(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, bar_->GetValue());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FLOAT_EQ(0.0f, bar_->GetValueForDisplay());
    EXPECT_TRUE(caughtUp_.empty());
}

TEST_F(EaseSliderTest, PausedOrFrozenTimeStandsStill) {
    bar_->SetValue(0.5f);
    bar_->Pause();
    Step();
    EXPECT_FLOAT_EQ(0.0f, bar_->GetValueForDisplay());
    bar_->Resume();
    Engine::Time::SetTimeScale(0);
    Step();
    EXPECT_FLOAT_EQ(0.0f, bar_->GetValueForDisplay());
    Engine::Time::SetTimeScale(1);
    Step();
    // Exactly one frame's step: the time spent paused or frozen is not made up afterwards.
    EXPECT_NEAR(1.0f / 120, bar_->GetValueForDisplay(), 1e-6f);
}

}  // namespace
}  // namespace vantle::test
