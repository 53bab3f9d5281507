/*
 * Moves one value from a start to an end by passing an in-between to the setter. Startup has to
 * run before Apply and Rewind, because it reads the start value that both of them use.
 */
#include "engine/tween/Tweener.h"

#include <stdexcept>

namespace Engine {
namespace {

// Sums and in-betweens, component by component.
template <typename T>
T Plus(T a, T b) {
    return a + b;
}
Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// start + (end - start) * progress.
float Between(float start, float end, float progress) {
    return start + (end - start) * progress;
}
Vector2 Between(Vector2 start, Vector2 end, float progress) {
    return start + (end - start) * progress;
}
Vector3 Between(Vector3 start, Vector3 end, float progress) {
    return start + (end - start) * progress;
}
Color Between(Color start, Color end, float progress) {
    return {Between(start.r, end.r, progress), Between(start.g, end.g, progress),
            Between(start.b, end.b, progress), Between(start.a, end.a, progress)};
}

}  // namespace

template <typename T>
Tweener<T>::Tweener(Getter getter, Setter setter, T endValue, float duration)
    : Tween(Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
    if (!getter_ || !setter_) throw std::invalid_argument("Tweener: a getter and a setter are needed");
    RequireSeconds(duration, "Tweener duration");
    SetDuration(duration);
}

template <typename T>
void Tweener<T>::Startup() {
    start_ = getter_();
    // A relative end value is a change until here, where it becomes absolute: start 3 and end 2
    // give 5. A second run would add a start value again.
    if (isRelative()) end_ = Plus(start_, end_);
}

template <typename T>
void Tweener<T>::Apply(double position, int loop) {
    // Incremental loops go on by one whole change per finished loop.
    const double offset = loopType() == LoopType::Incremental ? loop : 0;
    // In the third incremental loop (loop 2), eased progress 0.5 gives 2.5, so a tween from 0 to
    // 10 sets 25. Between does not clamp, which lets the value go past the end.
    setter_(Between(start_, end_, static_cast<float>(offset + EasedProgress(position, loop))));
}

template <typename T>
void Tweener<T>::Rewind() {
    setter_(start_);
}

// The member bodies are in this source file, so a further value type needs a line here, one in the
// header and a Between overload.
template class Tweener<float>;
template class Tweener<Vector2>;
template class Tweener<Vector3>;
template class Tweener<Color>;

}  // namespace Engine
