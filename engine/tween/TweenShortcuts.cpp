/*
 * Builds tweens that animate a Transform's scale, rotation or position. Each shortcut checks the
 * pointer, wraps it in a getter and a setter, and hands both to a helper that makes the tween and
 * records the Transform as its target. The start value is not read here but when the tween starts,
 * so a delayed tween sets out from wherever the Transform is by then.
 */
#include "engine/tween/TweenShortcuts.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {
namespace {

// The angle equal to current (mod 360) that lies within 180 degrees of target.
float NearestAngle(float current, float target) {
    // The remainder lies between -180 and 180. For a current angle of 350 and a target of 10 it is
    // 20, so the result is -10 and the tween turns 20 degrees forwards instead of 340 back.
    return target - static_cast<float>(std::remainder(target - current, 360.0));
}

TweenHandle<Tweener<Vector3>> TransformTween(Transform* target, std::function<Vector3()> getter,
                                             std::function<void(Vector3)> setter, Vector3 endValue,
                                             float duration) {
    auto tween = Tweens::To(std::move(getter), std::move(setter), endValue, duration);
    tween->SetTarget(target);
    return tween;
}

}  // namespace

TweenHandle<Tweener<Vector3>> DOScale(Transform* target, Vector3 endValue, float duration) {
    // Checked now, since the lambdas would only use a null pointer at a later step, far from the
    // caller.
    tween_detail::Require(target, "DOScale");
    return TransformTween(
        target, [target] { return target->localScale(); }, [target](Vector3 s) { target->SetLocalScale(s); },
        endValue, duration);
}

TweenHandle<Tweener<Vector3>> DOScale(Transform* target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}

TweenHandle<Tweener<Vector3>> DOLocalRotate(Transform* target, Vector3 endValue, float duration,
                                            RotateMode mode) {
    tween_detail::Require(target, "DOLocalRotate");
    std::function<Vector3()> getter = [target] { return target->localEulerAngles(); };
    if (mode == RotateMode::Fast) {
        // Only the start value is shifted, each axis on its own, so the tween still ends on the
        // exact angles asked for. In the other mode the start stays as read, and 0 to -360 remains
        // a full turn.
        getter = [target, endValue] {
            const Vector3 e = target->localEulerAngles();
            return Vector3(NearestAngle(e.x, endValue.x), NearestAngle(e.y, endValue.y),
                           NearestAngle(e.z, endValue.z));
        };
    }
    return TransformTween(
        target, std::move(getter), [target](Vector3 e) { target->SetLocalEulerAngles(e); }, endValue,
        duration);
}

TweenHandle<Tweener<Vector3>> DOLocalMove(Transform* target, Vector3 endValue, float duration) {
    tween_detail::Require(target, "DOLocalMove");
    return TransformTween(
        target, [target] { return target->localPosition(); },
        [target](Vector3 p) { target->SetLocalPosition(p); }, endValue, duration);
}

TweenHandle<Tweener<Vector3>> DOMove(Transform* target, Vector3 endValue, float duration) {
    tween_detail::Require(target, "DOMove");
    return TransformTween(
        target, [target] { return target->position(); }, [target](Vector3 p) { target->SetPosition(p); },
        endValue, duration);
}

}  // namespace Engine
