/*
 * Checks that pausing the application freezes game time, and with it routines and tweens, and that
 * handlers hear of each change in a fixed order. A watcher component records the pause and focus
 * calls, and runs a routine that waits on game time. The fixture's Step advances the engine by one
 * frame, so frames can be played while paused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine_tween/TweenFixture.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

// Journals the application's pause and focus changes and runs a routine waiting game seconds.
class PauseWatcher : public Behaviour {
    VANTLE_TYPE(PauseWatcher, "Tests.PauseWatcher")

public:
    std::vector<std::string> seen;
    bool waited = false;

    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    Routine WaitTwoSeconds() {
        // This counts game time, so seconds that pass while paused do not bring the wait nearer
        // its end.
        co_await WaitSeconds{2};
        waited = true;
    }
};

class PauseTest : public vantle::test::TweenFixture {
protected:
    PauseTest() { watcher_ = GameObject::Create("Watcher")->AddComponent<PauseWatcher>(); }
    // The pause state is static and would otherwise carry over into the next test when one ends
    // early.
    ~PauseTest() override { Application::SetPaused(false); }

    PauseWatcher* watcher_;
};

TEST_F(PauseTest, PausingStopsGameTimeRoutinesAndTweensAndTheFirstFrameAfterAddsNothing) {
    float value = 0;
    TweenOf(&value, 4, 4);
    watcher_->StartCoroutine(watcher_->WaitTwoSeconds());
    Step(kQuarter);
    Step(kQuarter);
    const double time = Time::timeAsDouble();
    const float unscaled = Time::unscaledTime();
    const float tweened = value;
    Application::SetPaused(true);
    EXPECT_TRUE(Application::isPaused());
    // Forty quarter steps are 10 seconds, longer than both the 2-second wait and the 4-second
    // tween, so either would finish if the pause leaked.
    for (int i = 0; i < 40; ++i) Step(kQuarter);
    EXPECT_EQ(Time::timeAsDouble(), time);
    EXPECT_EQ(Time::unscaledTime(), unscaled);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_EQ(value, tweened);
    EXPECT_FALSE(watcher_->waited);

    Application::SetPaused(false);
    // The first frame after resuming has a delta of zero, and only the one after it moves the
    // clock by a quarter.
    Step(kQuarter);
    EXPECT_EQ(Time::timeAsDouble(), time);  // the time spent paused is not caught up
    EXPECT_EQ(Time::deltaTime(), 0);
    Step(kQuarter);
    EXPECT_EQ(Time::timeAsDouble(), time + kQuarter);
    EXPECT_GT(value, tweened);
    EXPECT_FALSE(watcher_->waited);
    // Together with the two steps before the pause and the one just taken, this makes nine
    // quarters, 2.25 seconds, which is past the 2-second wait.
    for (int i = 0; i < 6; ++i) Step(kQuarter);
    EXPECT_TRUE(watcher_->waited);
}

TEST_F(PauseTest, PauseAndResumeRunTheHandlersAsAPhoneDoes) {
    Application::SetPaused(true);
    Application::SetPaused(true);  // already paused: nothing
    Application::SetPaused(false);
    // Focus is lost before the pause and regained after the resume. The repeated SetPaused(true)
    // adds no second pair.
    EXPECT_THAT(watcher_->seen, ElementsAre("blur", "pause", "resume", "focus"));
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
}

TEST_F(PauseTest, APauseRequestTogglesAtTheNextFrame) {
    // The request only takes effect inside the next Step, and that frame already counts as paused,
    // with a delta of zero.
    Application::RequestPauseToggle();
    EXPECT_FALSE(Application::isPaused());
    Step(kQuarter);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(Time::deltaTime(), 0);
    Application::RequestPauseToggle();
    Step(kQuarter);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_THAT(watcher_->seen, ElementsAre("blur", "pause", "resume", "focus"));
}

}  // namespace
