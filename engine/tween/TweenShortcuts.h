#pragma once

#include <concepts>
#include <stdexcept>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"

namespace Engine {

class Transform;

// The DO... shortcuts: a tween of one property of target to endValue over duration seconds,
// with target as the tween's target. An engine object target ends its tweens when destroyed; a
// target of another kind must outlive its tweens (or kill them: Tweens::Kill(target)). A null
// target throws std::invalid_argument.

// Things with a colour (UI graphics, texts).
template <typename T>
concept ColorHolder = requires(T& holder, Color color) {
    { holder.color() } -> std::convertible_to<Color>;
    holder.SetColor(color);
};

// Things with an alpha of their own (a canvas group).
template <typename T>
concept AlphaHolder = requires(T& holder, float alpha) {
    { holder.alpha() } -> std::convertible_to<float>;
    holder.SetAlpha(alpha);
};

// UI rectangles.
template <typename T>
concept AnchoredPositionHolder = requires(T& holder, Vector2 position) {
    { holder.anchoredPosition() } -> std::convertible_to<Vector2>;
    holder.SetAnchoredPosition(position);
};

enum class RotateMode {
    Fast,           // each angle the short way round, never more than 180 degrees
    FastBeyond360,  // the angles as given: -360 about z is one full clockwise turn
};

TweenHandle<Tweener<Vector3>> DOScale(Transform* target, Vector3 endValue, float duration);
TweenHandle<Tweener<Vector3>> DOScale(Transform* target, float endValue, float duration);
// Local Euler angles in degrees.
TweenHandle<Tweener<Vector3>> DOLocalRotate(Transform* target, Vector3 endValue, float duration,
                                            RotateMode mode = RotateMode::Fast);
TweenHandle<Tweener<Vector3>> DOLocalMove(Transform* target, Vector3 endValue, float duration);
TweenHandle<Tweener<Vector3>> DOMove(Transform* target, Vector3 endValue, float duration);

namespace tween_detail {

template <typename T>
T* Require(T* target, const char* operation) {
    if (!target) throw std::invalid_argument(std::string(operation) + ": the target is null");
    return target;
}

}  // namespace tween_detail

template <ColorHolder T>
TweenHandle<Tweener<Color>> DOColor(T* target, Color endValue, float duration) {
    tween_detail::Require(target, "DOColor");
    auto tween = Tweens::To([target] { return Color(target->color()); },
                            [target](Color c) { target->SetColor(c); }, endValue, duration);
    tween->SetTarget(target);
    return tween;
}

// The alpha of a canvas-group-like target.
template <AlphaHolder T>
TweenHandle<Tweener<float>> DOFade(T* target, float endValue, float duration) {
    tween_detail::Require(target, "DOFade");
    auto tween = Tweens::To([target] { return static_cast<float>(target->alpha()); },
                            [target](float a) { target->SetAlpha(a); }, endValue, duration);
    tween->SetTarget(target);
    return tween;
}

// The alpha of the target's colour; the other channels are read back at every step.
template <ColorHolder T>
requires(!AlphaHolder<T>) TweenHandle<Tweener<float>> DOFade(T* target, float endValue, float duration) {
    tween_detail::Require(target, "DOFade");
    auto tween = Tweens::To([target] { return Color(target->color()).a; },
                            [target](float a) {
                                Color c = target->color();
                                c.a = a;
                                target->SetColor(c);
                            },
                            endValue, duration);
    tween->SetTarget(target);
    return tween;
}

template <AnchoredPositionHolder T>
TweenHandle<Tweener<Vector2>> DOAnchorPos(T* target, Vector2 endValue, float duration) {
    tween_detail::Require(target, "DOAnchorPos");
    auto tween = Tweens::To([target] { return Vector2(target->anchoredPosition()); },
                            [target](Vector2 p) { target->SetAnchoredPosition(p); }, endValue, duration);
    tween->SetTarget(target);
    return tween;
}

}  // namespace Engine
