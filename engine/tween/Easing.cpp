/*
 * Maps a progress value to an eased one along the curve chosen by an Ease. Evaluate settles
 * everything at or outside the ends, then EaseValue computes simple curves in place and passes the
 * others to family helpers. In the helpers for exponential, elastic and back curves, the default
 * case serves the InOut form. InOut curves join two halves at 0.5.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;             // overshoot of about 10%
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot on each half
constexpr double kElastic = 2 * kPi / 3;      // a period of 0.3
// The InOut curve multiplies t by 20, so one oscillation spans 4.5 / 20 = 0.225 of the progress.
constexpr double kElasticInOut = 2 * kPi / 4.5;

// Four parabolas that meet at height 1. Since n equals d * d, the first reaches 1 at t = 1 / d;
// the later ones dip to 0.75, 0.9375 and 0.984375 at their centres. Changing n, d or an offset
// alone would break the joins.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// InOut of a power curve: t^p on the first half, mirrored on the second.
double InOutPower(double t, int p) {
    // The factor 2^(p-1) brings the first half to exactly 0.5 at the middle: for p = 3, 4 * 0.125.
    // At t = 0.75 the second half gives 1 - 0.125 / 2 = 0.9375.
    return t < 0.5 ? std::pow(2, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

double Elastic(Ease ease, double t) {
    switch (ease) {
        case Ease::InElastic:
            // The phase offset puts the sine at -1 when t is 1, so the curve lands on 1. Near t =
            // 0 it is only close to 0.
            return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
        default:
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                           : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut) / 2 + 1;
    }
}

double Expo(Ease ease, double t) {
    switch (ease) {
        case Ease::InExpo:
            // Starts from 2^-10, about 0.001, rather than 0, so the exact start comes from
            // Evaluate.
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        default:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    }
}

double Back(Ease ease, double t) {
    switch (ease) {
        case Ease::InBack:
            // The squared term wins early on and pulls the result below zero: t = 0.5 gives about
            // -0.088. Callers must accept values outside 0 to 1.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
        default:
            return t < 0.5 ? std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                           : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    }
}

// t is strictly inside (0, 1): the ends are exact for every curve.
double EaseValue(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return std::pow(t, 5);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo:
            return Expo(ease, t);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return Back(ease, t);
        case Ease::InBounce:
            // The In form is the Out form turned round in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height.
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by an Ease value without a case above, which is treated as linear.
    return t;
}

}  // namespace

double Easing::Evaluate(Ease ease, double t) {
    // Besides fixing the ends, this keeps t in the range the circular curves need, since their
    // square roots would go negative beyond it.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return EaseValue(ease, t);
}

}  // namespace Engine
