#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine plus float values to tween; the setter calls are counted and every
// callback can be journaled. Steps of 1/4 s keep the clock's sums exact.
class TweenFixture : public EngineFixture {
  protected:
    static constexpr double kQuarter = 0.25;

    TweenFixture() { StartEngine(); }

    // A linear tween of *value to end over duration seconds.
    Engine::TweenHandle<Engine::Tweener<float>> TweenOf(float* value, float end, float duration) {
        auto tween = Engine::Tweens::To([value] { return *value; },
                                        [this, value](float v) {
                                            *value = v;
                                            ++sets_;
                                        },
                                        end, duration);
        tween->SetEase(Engine::Ease::Linear);
        return tween;
    }

    // Callbacks that write "<name>.<event>" to the journal.
    void Journal(Engine::Tween& tween, const std::string& name) {
        tween.OnStart([this, name] { journal_.push_back(name + ".start"); })
            .OnUpdate([this, name] { journal_.push_back(name + ".update"); })
            .OnStepComplete([this, name] { journal_.push_back(name + ".step"); })
            .OnComplete([this, name] { journal_.push_back(name + ".complete"); })
            .OnKill([this, name] { journal_.push_back(name + ".kill"); });
    }

    void Steps(int count, double dt = kQuarter) {
        for (int i = 0; i < count; ++i) Step(dt);
    }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal_.begin(), journal_.end(), line));
    }

    float a_ = 0, b_ = 0, c_ = 0;
    int sets_ = 0;
    std::vector<std::string> journal_;
};

}  // namespace vantle::test
