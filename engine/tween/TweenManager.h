#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

// Owns the running engine's top-level tweens and steps them once per frame from the engine's
// late step. Made on first use and held by its subscription to that step, so it ends with its
// engine and a later engine starts with none. Main thread only.
//
// Killed tweens, and tweens that went into a sequence, are dropped after the step, never
// during it: killing any or all tweens from a tween callback is safe. Tweens added during a
// step are first stepped in the next frame.
class TweenManager {
  public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager; std::logic_error when no engine runs.
    static TweenManager& Current();
    // The running engine's manager if one was made.
    static TweenManager* Find();

    void Add(std::shared_ptr<Tween> tween);
    void Step();

    int KillAll(bool complete);
    int Kill(const void* target, bool complete);
    int TotalPlayingTweens() const;

  private:
    // Kills each top-level active tween that was there when called and that matches.
    template <typename Pred>
    int KillWhere(Pred&& matches, bool complete);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace Engine
