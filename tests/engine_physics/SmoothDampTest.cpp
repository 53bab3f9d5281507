/*
 * Checks the smoothed approach of a value to its target, and a float comparison whose tolerance
 * grows with its operands. The smoothing tests call the function frame by frame as a game loop
 * would.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace vantle::test {
namespace {

using Engine::Mathf;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

TEST(SmoothDampTest, ArrivesInAboutTheSmoothingTimeWithoutOvershooting) {
    // The velocity is passed by reference and carries the motion's state from one call to the
    // next, so it must start at 0 and be kept between frames.
    float position = 0, velocity = 0;
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {  // one second at 60 Hz, smoothing time 0.1 s
        position = Mathf::SmoothDamp(position, 100, velocity, 0.1f, kNoLimit, 1.0f / 60);
        highest = std::max(highest, position);
    }
    EXPECT_NEAR(100, position, 0.01);
    EXPECT_LE(highest, 100);
    // A critically damped spring covers most of the way within a few smoothing times.
    position = 0, velocity = 0;
    // Twelve frames at 60 Hz are 0.2 s, two smoothing times.
    for (int frame = 0; frame < 12; ++frame)
        position = Mathf::SmoothDamp(position, 100, velocity, 0.1f, kNoLimit, 1.0f / 60);
    EXPECT_GT(position, 80);
    EXPECT_LT(position, 100);
}

TEST(SmoothDampTest, SpeedLimitAndAZeroStepHold) {
    float velocity = 0;
    const float next = Mathf::SmoothDamp(0, 1000, velocity, 0.1f, 50, 0.1f);
    // At most 50 units per second for 0.1 s is 5 units; the small extra absorbs float rounding.
    EXPECT_LE(next, 50 * 0.1f + 1e-3f);
    float still = 0;
    // With no time passed the value must stay at 5, although a speed worked out per step would
    // divide by zero.
    EXPECT_FLOAT_EQ(5, Mathf::SmoothDamp(5, 10, still, 0.1f, kNoLimit, 0));
}

TEST(SmoothDampTest, ApproximatelyScalesWithTheValues) {
    // A gap of 0.5 passes at a million, while 0.001 is too much at 1.
    EXPECT_TRUE(Mathf::Approximately(1000000, 1000000.5f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0, 0));
}

}  // namespace
}  // namespace vantle::test
