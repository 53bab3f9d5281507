/*
 * Checks how frame steps turn into scaled, unscaled and clamped time, and how the run loop spaces
 * its frames. The fixture tests feed step lengths in by hand, while the pacing test drives a
 * Runtime with a fake clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class TimeTest : public vantle::test::EngineFixture {
protected:
    TimeTest() { StartEngine(); }
};

TEST_F(TimeTest, ScaledAndUnscaledTimeAdvanceSeparately) {
    Step(0.1);
    Time::SetTimeScale(0.5f);
    Step(0.2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
    // The first step counts in full and the second at half speed: 0.1 + 0.2 * 0.5 = 0.2.
    EXPECT_NEAR(Time::time(), 0.2, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.3, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::SetTimeScale(0);
    Step(0.2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5, 1e-6);
}

TEST_F(TimeTest, AHitchIsClampedToTheMaximumDeltaTime) {
    Step(5.0);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
}

// Records how the loop paces itself instead of sleeping.
class PacedClock : public Clock {
public:
    double Now() const override { return now; }
    void WaitUntil(double seconds) override {
        waits.push_back(seconds);
        now = seconds;
    }
    // Moves only when WaitUntil is called, so the frames themselves take no time.
    double now = 0;
    std::vector<double> waits;
};

TEST(TimePacingTest, RunWaitsForTheTargetFrameRate) {
    auto clock = std::make_shared<PacedClock>();
    RuntimeOptions options;
    options.clock = clock;
    Runtime runtime(options);
    Time::SetTargetFrameRate(20);
    EXPECT_EQ(runtime.Run(3, 0), 3);
    ASSERT_EQ(clock->waits.size(), 2u);  // no wait after the last frame
    // At 20 frames a second a frame lasts 1 / 20 = 0.05 seconds, and the second wait ends one
    // frame later, at 0.10.
    EXPECT_DOUBLE_EQ(clock->waits[0], 0.05);
    EXPECT_DOUBLE_EQ(clock->waits[1], 0.10);
}

}  // namespace
