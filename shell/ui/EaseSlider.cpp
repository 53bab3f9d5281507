/*
 * Moves a slider by a limited step per frame towards 0.9 or 1. SetValue only stores the real
 * progress; Update hands the frame time to Advance, which picks the target and the step.
 */
#include "shell/ui/EaseSlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Slider.h"

namespace {

constexpr float kCaughtUp = 0.001f;
constexpr float kFarBehind = -0.2f;

}  // namespace

void EaseSlider::Register() {
    Engine::ComponentRegistry::Register<EaseSlider>()
        .Field("m_value", &EaseSlider::m_value)
        .Field("enable", &EaseSlider::enable);
}

void EaseSlider::Awake() {
    slider = GetComponent<Engine::Slider>();
}

void EaseSlider::SetValue(float value) {
    m_value = std::clamp(value, 0.0f, 1.0f);
}

float EaseSlider::GetValueForDisplay() const {
    const Engine::Slider* bar = slider.get();
    return bar ? bar->value() : 0.0f;
}

void EaseSlider::Update() {
    Advance(Engine::Time::deltaTime());
}

float EaseSlider::Speed(float shown) const {
    if (m_value >= 1) return s_maxProgressPerFrame;
    const float d = shown - m_value;
    if (d < kFarBehind) return s_fastProgressPerFrame;
    if (d > 0) return s_slowProgressPerFrame;
    return s_fastProgressPerFrame + (d / -kFarBehind) * s_progressDelta;
}

void EaseSlider::Advance(float dt) {
    Engine::Slider* bar = slider.get();
    // dt only gates the move: a frame of zero scaled time is skipped, but the step is not
    // multiplied by dt.
    if (dt == 0 || !enable || m_value == 0 || !bar) return;
    const float shown = bar->value();
    const float target = m_value <= _fakeHoldProgress ? _fakeHoldProgress : 1.0f;
    const float gap = target - shown;
    // Never past the target and never backwards: shown 0.95 with target 0.9 gives a gap of -0.05
    // and a step of 0.
    const float step = std::max(0.0f, std::min(Speed(shown), gap));
    bar->SetValue(shown + step);
    if (gap <= kCaughtUp && consistencyCallback) consistencyCallback(m_value);
}
