/*
 * Keeps the clock of one animation and turns elapsed seconds into loops, value steps and
 * callbacks. The frame step, a jump to the end and a parent sequence all lead to MoveTo, which
 * starts the tween on its first move, applies the new position and then fires the callbacks. Each
 * move takes a new number from moves_; a callback that kills, moves or restarts the tween makes
 * the older move stop, as its state is out of date. A killed tween stays dead, and its kill
 * callback runs once.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Engine {
// ---- configuration -----------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
    RequireUnlocked("SetDelay");
    RequireSeconds(seconds, "Tween.SetDelay");
    delay_ = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    RequireUnlocked("SetLoops");
    // Every negative count becomes -1, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    RequireUnlocked("SetRelative");
    relative_ = relative;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    independentUpdate_ = isIndependentUpdate;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    target_ = target;
    // The token lets TargetAlive ask about the object without touching its memory; target_ itself
    // only serves as an identity to compare.
    targetToken_ = target ? target->lifeToken() : nullptr;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    target_ = target;
    // Drops the token of an earlier object target, whose death would otherwise still end this
    // tween.
    targetToken_.reset();
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

void Tween::RequireSeconds(double seconds, const char* operation) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds >= 0) || std::isinf(seconds)) {
        throw std::invalid_argument(std::string(operation) + ": seconds must be finite and not negative");
    }
}

void Tween::RequireTopLevel(const char* operation) const {
    if (parent_) {
        throw std::logic_error(std::string("Tween.") + operation +
                               ": a tween inside a sequence is driven by it");
    }
}

void Tween::RequireUnlocked(const char* operation) const {
    if (started_ || parent_) {
        throw std::logic_error(std::string("Tween.") + operation +
                               ": timing is fixed once a tween has started or is in a sequence");
    }
}

// ---- control -----------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    RequireTopLevel("Kill");
    if (complete) Complete();
    // Still needed after Complete, which does nothing for endless loops and leaves a tween alive
    // that its callback restarted. If Complete already killed it, Die returns at once.
    Die();
}

void Tween::Complete() {
    RequireTopLevel("Complete");
    if (killed_ || std::isinf(FullDuration())) return;
    delayElapsed_ = delay_;
    MoveTo(FullDuration());
    // A callback may have restarted the tween during the move; complete_ is then false and it
    // lives on.
    if (complete_) Die();
}

void Tween::Pause() {
    RequireTopLevel("Pause");
    playing_ = false;
}

void Tween::Play() {
    RequireTopLevel("Play");
    playing_ = !killed_;
}

void Tween::Restart() {
    RequireTopLevel("Restart");
    ResetToStart();
    playing_ = !killed_;
}

double Tween::Elapsed(bool includeLoops) const {
    return includeLoops ? elapsed_ : LoopAt(elapsed_).position;
}

double Tween::Duration(bool includeLoops) const {
    return includeLoops ? FullDuration() : duration_;
}

// ---- playing -----------------------------------------------------------------------------

double Tween::FullDuration() const {
    // Tested before the loop count, so a zero-length tween set to loop forever has a total of 0
    // and can complete.
    if (duration_ <= 0) return 0;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

Tween::LoopPosition Tween::LoopAt(double elapsed) const {
    if (duration_ <= 0) return {0, 0};
    // The very end belongs to the last loop, not to the start of one more: with three loops of 2
    // seconds, 6 gives loop 2 at position 2, while 4 gives loop 2 at position 0.
    if (elapsed >= FullDuration()) return {loops_ - 1, duration_};
    // The cap keeps the cast to int in range for a tween that loops forever.
    const double loop = std::min(std::floor(elapsed / duration_), static_cast<double>(INT_MAX - 1));
    return {static_cast<int>(loop), std::clamp(elapsed - loop * duration_, 0.0, duration_)};
}

double Tween::EasedProgress(double position, int loop) const {
    // A zero-length tween counts as finished, which shows its end value at once.
    double progress = duration_ > 0 ? position / duration_ : 1;
    // Reversed before easing, so a backward loop retraces the forward curve: a quarter of the way
    // into loop 1 is eased as 0.75.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    return Easing::Evaluate(ease_, progress);
}

bool Tween::TargetAlive() const {
    return !targetToken_ || targetToken_->alive.load(std::memory_order_relaxed);
}

void Tween::Advance(double dt) {
    if (killed_ || !playing_ || complete_ || dt <= 0) return;
    if (!TargetAlive()) {
        Die();
        return;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Time left over from the delay is played in the same frame: with a delay of 0.5, 0.4
        // waited and a step of 0.3, the tween moves by 0.2.
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    MoveTo(elapsed_ + dt);
    if (complete_) Die();
}

void Tween::MoveTo(double elapsed) {
    if (killed_) return;
    if (!TargetAlive()) {
        Die();
        return;
    }
    const std::uint32_t move = ++moves_;
    if (!started_) {
        // Set before Startup and OnStart run, so that a callback which moves the tween, by
        // Complete for example, does not start it a second time.
        started_ = true;
        if (!Guarded([this] { Startup(); }) || !Fire(onStart_, move)) return;
    }
    const double full = FullDuration();
    elapsed_ = std::clamp(elapsed, 0.0, full);
    const int loopsBefore = completedLoops_;
    const bool wasComplete = complete_;
    const LoopPosition at = LoopAt(elapsed_);
    complete_ = elapsed_ >= full;
    // The maximum covers a zero-length endless tween, whose loops_ is -1 but which completes one
    // loop.
    completedLoops_ = complete_ ? std::max(loops_, 1) : at.loop;
    if (!Guarded([&] { Apply(at.position, at.loop); }) || !Fire(onUpdate_, move)) return;
    // One call for each loop end passed: with 1-second loops, a move from 0.5 to 3.2 fires three
    // times. A move backwards fires none.
    for (int i = loopsBefore; i < completedLoops_; ++i) {
        if (!Fire(onStepComplete_, move)) return;
    }
    if (complete_ && !wasComplete) Fire(onComplete_, move);
}

void Tween::MoveNested(double local) {
    const double elapsed = local - delay_;
    if (elapsed < 0) {
        // Driven back into its delay, a tween that has played must show its start values again.
        if (started_ && (elapsed_ > 0 || complete_)) ResetToStart();
        return;
    }
    // Skipping an unchanged tween keeps a finished one from writing its end value over later
    // tweens of the same property. Comparing complete_ lets a zero-length tween play again after a
    // reset, though its elapsed time is 0 both times.
    const bool unchanged = started_ && elapsed == elapsed_ && complete_ == (elapsed >= FullDuration());
    if (!unchanged) MoveTo(elapsed);
}

void Tween::ResetToStart() {
    if (killed_) return;
    if (!TargetAlive()) {
        Die();
        return;
    }
    ++moves_;
    // A tween that never started has no start values to show. started_ stays set, so replaying
    // neither takes the start values again nor repeats OnStart.
    if (started_ && !Guarded([this] { Rewind(); })) return;
    elapsed_ = 0;
    delayElapsed_ = 0;
    completedLoops_ = 0;
    complete_ = false;
}

void Tween::Die() {
    if (killed_) return;
    // Both flags change before any outside code runs, so a kill callback that kills the tween
    // again returns at the first line.
    killed_ = true;
    playing_ = false;
    OnKilled();
    if (onKill_) Runtime::Invoke(onKill_);
}

bool Tween::Fire(const Callback& callback, std::uint32_t move) {
    if (callback) Runtime::Invoke(callback);
    return !killed_ && moves_ == move;
}

template <typename F>
bool Tween::Guarded(F&& step) {
    bool done = false;
    Runtime::Invoke([&] {
        step();
        done = true;
    });
    // done stays false only if step threw, as the exception skips the assignment.
    if (!done) Die();
    return done && !killed_;
}

}  // namespace Engine
