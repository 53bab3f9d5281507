#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

// A tween of one value reached through a getter and a setter: float, Vector2, Vector3 (also
// Euler angles) or Color, component by component. The start value is read when the tween is
// first reached (after its delay, or when its sequence gets to it), so that tweens chained in a
// sequence each start where the previous one left the value. Eases with OutQuad unless told.
template <typename T>
class Tweener final : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // Throws std::invalid_argument for a missing getter or setter or a negative duration.
    Tweener(Getter getter, Setter setter, T endValue, float duration);

    T startValue() const { return start_; }
    T endValue() const { return end_; }

  private:
    void Startup() override;
    void Apply(double position, int loop) override;
    void Rewind() override;

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

extern template class Tweener<float>;
extern template class Tweener<Vector2>;
extern template class Tweener<Vector3>;
extern template class Tweener<Color>;

}  // namespace Engine
