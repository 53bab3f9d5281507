#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/LifeToken.h"
#include "engine/tween/Easing.h"

namespace Engine {

class Object;

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop goes on from where the last one ended (a sequence restarts instead)
};

// A timed animation. The tween manager owns it (or the sequence it was put in) and drives it
// once per frame, right after LateUpdate, by Time.deltaTime or, with SetUpdate(true), by
// Time.unscaledDeltaTime. It waits its delay, takes its start values, plays its loops, and is
// killed once complete. Callbacks run on the main thread; an exception escaping one is logged
// and the tween goes on, one escaping a getter or setter is logged and kills the tween.
class Tween {
  public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Timing, fixed once the tween has started or is in a sequence.
    Tween& SetDelay(float seconds);
    // loops < 0: forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Value tweens: the end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    Tween& SetEase(Ease ease);
    // True: unscaled time, so the tween plays on while Time.timeScale is 0. Nested tweens follow
    // their sequence.
    Tween& SetUpdate(bool isIndependentUpdate);
    // What the tween animates; Tweens::Kill(target) finds it by this. An engine object target
    // also ends the tween: at the first step after the object is destroyed the tween is killed
    // (without completing), before its getter or setter could touch the object.
    Tween& SetTarget(const Object* target);
    Tween& SetTarget(const void* target);

    Tween& OnStart(Callback callback);         // once, when the delay is over
    Tween& OnUpdate(Callback callback);        // after each step that moved it
    Tween& OnStepComplete(Callback callback);  // at the end of each loop
    Tween& OnComplete(Callback callback);      // at the end of the last loop
    Tween& OnKill(Callback callback);          // when it dies, completed or not

    // Control of a tween that is not in a sequence (a nested one is driven by its sequence;
    // these throw std::logic_error for it). All are harmless on a killed tween.
    void Kill(bool complete = false);
    // Jumps to the end and kills the tween; nothing happens with infinite loops.
    void Complete();
    void Pause();
    void Play();
    // Back to the start values with the delay to wait again, playing.
    void Restart();

    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && playing_ && !complete_; }
    bool isComplete() const { return complete_; }
    bool isNested() const { return parent_ != nullptr; }
    bool isIndependentUpdate() const { return independentUpdate_; }
    // Seconds played since the delay ended: over all loops, or within the current one.
    double Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity when looping forever); the delay is not included.
    double Duration(bool includeLoops = true) const;
    int CompletedLoops() const { return completedLoops_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool isRelative() const { return relative_; }
    const void* target() const { return target_; }

  protected:
    explicit Tween(Ease ease) : ease_(ease) {}

    void SetDuration(double seconds) { duration_ = seconds; }
    // std::invalid_argument naming operation unless seconds is finite and not negative.
    static void RequireSeconds(double seconds, const char* operation);
    bool hasStarted() const { return started_; }
    // Incremented whenever the tween is moved, restarted or rewound: a drive that sees it change
    // under a callback stops, the newer move has taken over.
    std::uint32_t moveCount() const { return moves_; }
    // Progress through the loop at position (seconds): reversed on Yoyo's backward loops, eased.
    double EasedProgress(double position, int loop) const;

    // Takes the start values, the first time the tween is reached.
    virtual void Startup() = 0;
    // Shows position (0 .. one loop's duration) of loop number loop.
    virtual void Apply(double position, int loop) = 0;
    // Shows the start values again, without callbacks.
    virtual void Rewind() = 0;
    // The tween has just been killed.
    virtual void OnKilled() {}

  private:
    friend class Sequence;
    friend class TweenManager;
    struct LoopPosition {
        int loop;
        double position;
    };

    // The manager's per-frame step.
    void Advance(double dt);
    // Moves to elapsed seconds over all loops and runs the callbacks that this passes.
    void MoveTo(double elapsed);
    // A sequence's drive: local seconds since the tween's place in it, delay included.
    void MoveNested(double local);
    // Back to the start, unplayed: the values show the start again.
    void ResetToStart();
    void Die();
    // Runs a callback; false when the drive that fired it must stop.
    bool Fire(const Callback& callback, std::uint32_t move);
    // Runs a getter/setter step; false (the tween is killed) when it threw.
    template <typename F>
    bool Guarded(F&& step);
    bool TargetAlive() const;
    double FullDuration() const;
    LoopPosition LoopAt(double elapsed) const;
    void RequireTopLevel(const char* operation) const;
    void RequireUnlocked(const char* operation) const;

    double duration_ = 0;
    double elapsed_ = 0;
    double delayElapsed_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    bool independentUpdate_ = false;
    bool relative_ = false;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    std::uint32_t moves_ = 0;
    const void* target_ = nullptr;
    LifeTokenPtr targetToken_;
    const Tween* parent_ = nullptr;
    Callback onStart_;
    Callback onUpdate_;
    Callback onStepComplete_;
    Callback onComplete_;
    Callback onKill_;
};

}  // namespace Engine
