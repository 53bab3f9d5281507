#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweener.h"

namespace Engine {

class Object;

// The tween facade of the running engine. New tweens play from the next tween step (this
// frame's, when made before LateUpdate is over), so they can be configured first. Making a
// tween without a running engine throws std::logic_error; the rest does nothing then.
class Tweens {
  public:
    // A tween of the value behind getter and setter to endValue over duration seconds.
    static TweenHandle<Tweener<float>> To(std::function<float()> getter, std::function<void(float)> setter,
                                          float endValue, float duration);
    static TweenHandle<Tweener<Vector2>> To(std::function<Vector2()> getter,
                                            std::function<void(Vector2)> setter, Vector2 endValue,
                                            float duration);
    static TweenHandle<Tweener<Vector3>> To(std::function<Vector3()> getter,
                                            std::function<void(Vector3)> setter, Vector3 endValue,
                                            float duration);
    static TweenHandle<Tweener<Color>> To(std::function<Color()> getter, std::function<void(Color)> setter,
                                          Color endValue, float duration);
    // An empty sequence to fill before it starts.
    static TweenHandle<Engine::Sequence> Sequence();

    // Kills every top-level tween (a sequence takes its own along), completing them first when
    // asked; returns how many.
    static int KillAll(bool complete = false);
    // Kills the top-level tweens whose target is target; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    // Top-level tweens that are neither paused, complete nor killed (waiting delays count).
    static int TotalPlayingTweens();

  private:
    template <typename T>
    static TweenHandle<Tweener<T>> Make(typename Tweener<T>::Getter getter,
                                        typename Tweener<T>::Setter setter, T endValue, float duration);
};

}  // namespace Engine
