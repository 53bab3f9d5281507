#pragma once

namespace Engine {

// The easing curves a tween maps its progress through. In* start slow, Out* end slow, InOut*
// do both; Back overshoots, Elastic springs, Bounce bounces off the end.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
  public:
    // The eased value of progress t in [0, 1]: 0 at 0 and 1 at 1 for every curve; Back and
    // Elastic leave [0, 1] in between.
    static double Evaluate(Ease ease, double t);
};

}  // namespace Engine
