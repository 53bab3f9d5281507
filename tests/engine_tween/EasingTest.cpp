/*
 * Checks the easing curves, which map progress from 0 to 1 onto an eased value. One test walks
 * over the whole range of the enumeration and checks the ends exactly, and a parameterised test
 * compares chosen inner points with values worked out from the formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/tween/Easing.h"

using Engine::Ease;
using Engine::Easing;

namespace {

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators being consecutive from Linear to InOutBounce. A curve added after
    // InOutBounce is not visited until this bound moves.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        // Compared exactly, not within a tolerance, so that a finished tween lands precisely on
        // its end value.
        EXPECT_EQ(Easing::Evaluate(ease, 0), 0) << "ease " << i;
        EXPECT_EQ(Easing::Evaluate(ease, 1), 1) << "ease " << i;
        // Progress outside [0, 1] (a sequence's overshooting ease) is held at the ends.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0) << "ease " << i;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1) << "ease " << i;
    }
}

struct EasePoint {
    Ease ease;
    float t;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the point in failure
// messages. It has to stay in the same namespace as EasePoint.
void PrintTo(const EasePoint& p, std::ostream* out) {
    *out << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

class EasingPointTest : public testing::TestWithParam<EasePoint> {};

TEST_P(EasingPointTest, MatchesTheCurve) {
    const EasePoint p = GetParam();
    EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-6);
}

const double kSqrtHalf = std::sqrt(0.5);

// In-out curves run the in half at double speed and half height: InOutQuad at 0.25 is 0.5 squared,
// halved, which is 0.125. In and out forms mirror each other, so InBounce at 0.5 is 1 - 0.765625 =
// 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
INSTANTIATE_TEST_SUITE_P(
    Points, EasingPointTest,
    testing::Values(
        EasePoint{Ease::Linear, 0.5f, 0.5}, EasePoint{Ease::InSine, 0.5f, 1 - kSqrtHalf},
        EasePoint{Ease::OutSine, 0.5f, kSqrtHalf}, EasePoint{Ease::InOutSine, 0.25f, (1 - kSqrtHalf) / 2},
        EasePoint{Ease::InQuad, 0.5f, 0.25}, EasePoint{Ease::OutQuad, 0.5f, 0.75},
        EasePoint{Ease::InOutQuad, 0.25f, 0.125}, EasePoint{Ease::InOutQuad, 0.75f, 0.875},
        EasePoint{Ease::InCubic, 0.5f, 0.125}, EasePoint{Ease::OutCubic, 0.5f, 0.875},
        EasePoint{Ease::InOutCubic, 0.25f, 0.0625}, EasePoint{Ease::OutQuart, 0.5f, 0.9375},
        EasePoint{Ease::InOutQuart, 0.75f, 0.96875}, EasePoint{Ease::OutQuint, 0.5f, 0.96875},
        EasePoint{Ease::InExpo, 0.5f, 0.03125}, EasePoint{Ease::OutExpo, 0.5f, 0.96875},
        EasePoint{Ease::InOutExpo, 0.25f, 0.015625}, EasePoint{Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
        EasePoint{Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        // Back overshoots by the classic 1.70158.
        EasePoint{Ease::InBack, 0.5f, -0.0876975}, EasePoint{Ease::OutBack, 0.5f, 1.0876975},
        EasePoint{Ease::InOutBack, 0.5f, 0.5},
        // Elastic with a period of 0.3.
        EasePoint{Ease::InElastic, 0.5f, -0.015625}, EasePoint{Ease::OutElastic, 0.5f, 1.015625},
        EasePoint{Ease::InOutElastic, 0.5f, 0.5},
        // Bounce: the first arc ends at 1/2.75, the second peaks at 0.75.
        EasePoint{Ease::OutBounce, 0.25f, 0.47265625}, EasePoint{Ease::OutBounce, 0.5f, 0.765625},
        EasePoint{Ease::InBounce, 0.5f, 0.234375}, EasePoint{Ease::InOutBounce, 0.25f, 0.1171875}));

}  // namespace
