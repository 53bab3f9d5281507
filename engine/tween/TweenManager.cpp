/*
 * Finds or makes the manager through a weak pointer, and walks its list of tweens to step, kill or
 * count them. Stepping and killing fix the count beforehand and hold a copy of each shared
 * pointer, so callbacks may add tweens meanwhile. Entries are removed only at the end of a step.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// Owned by the subscription in the engine's late step: expires with that engine.
std::weak_ptr<TweenManager> g_manager;

}  // namespace

TweenManager& TweenManager::Current() {
    if (TweenManager* manager = Find()) return *manager;
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Tweens: no engine is running");
    auto manager = std::make_shared<TweenManager>();
    g_manager = manager;
    // The lambda holds the lasting reference; without it the manager would be freed when the local
    // pointer goes.
    runtime->lateStep().Add([manager] { manager->Step(); });
    return *manager;
}

TweenManager* TweenManager::Find() {
    return g_manager.lock().get();
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenManager::Step() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: callbacks may add tweens, which moves the list.
        const std::shared_ptr<Tween> tween = tweens_[i];
        // A tween put into a sequence stays listed until the end of the step; advancing it here as
        // well would drive it twice.
        if (!tween->isNested()) tween->Advance(tween->isIndependentUpdate() ? unscaled : scaled);
    }
    // A nested tween loses only this reference, and its sequence keeps its own.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->isActive() || t->isNested(); });
}

template <typename Pred>
int TweenManager::KillWhere(Pred&& matches, bool complete) {
    int killed = 0;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<Tween> tween = tweens_[i];
        // Tested for each tween in turn, so one that an earlier kill callback already ended is not
        // counted.
        if (!tween->isActive() || tween->isNested() || !matches(*tween)) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::Kill(const void* target, bool complete) {
    // Null is what a tween without a target holds, so matching it would kill all of those.
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return t.target() == target; }, complete);
}

int TweenManager::TotalPlayingTweens() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const std::shared_ptr<Tween>& t) { return !t->isNested() && t->isPlaying(); }));
}

}  // namespace Engine
