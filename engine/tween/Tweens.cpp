/*
 * Builds tweens and sequences, adds them to the current TweenManager and returns handles to them.
 * Creation goes through Current, while killing and counting go through Find and return 0 when it
 * gives null.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

template <typename T>
TweenHandle<Tweener<T>> Tweens::Make(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter,
                                     T endValue, float duration) {
    // Fetched first, so that without a running engine the throw comes before a tween is built.
    TweenManager& manager = TweenManager::Current();
    // The constructor throws for bad arguments, and then nothing has been added to the manager.
    auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    manager.Add(tween);
    return TweenHandle<Tweener<T>>(tween);
}

TweenHandle<Tweener<float>> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                       float endValue, float duration) {
    return Make<float>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle<Tweener<Vector2>> Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                                         Vector2 endValue, float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle<Tweener<Vector3>> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                         Vector3 endValue, float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle<Tweener<Color>> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                                       Color endValue, float duration) {
    return Make<Color>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle<Sequence> Tweens::Sequence() {
    TweenManager& manager = TweenManager::Current();
    // Inside this class the plain name Sequence means the member function, so the type needs its
    // namespace.
    auto sequence = std::make_shared<Engine::Sequence>();
    manager.Add(sequence);
    return TweenHandle<Engine::Sequence>(sequence);
}

int Tweens::KillAll(bool complete) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->KillAll(complete) : 0;
}

int Tweens::Kill(const Object* target, bool complete) {
    // The cast picks the overload for void pointers. Without it the call would resolve to this
    // same function and recurse without end.
    return Kill(static_cast<const void*>(target), complete);
}

// The manager gets a bare address to look for, so the caller must pass the same address that was
// set as the tween's target.
int Tweens::Kill(const void* target, bool complete) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->Kill(target, complete) : 0;
}

int Tweens::TotalPlayingTweens() {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->TotalPlayingTweens() : 0;
}

}  // namespace Engine
