/*
 * Plays named states one at a time and reports each change and frame to the behaviours attached to
 * them. Start, Play and the end of a state's length all go through Enter, which swaps the current
 * state and resets its time. Callbacks run on a copy of the behaviour list, so they may add
 * behaviours meanwhile.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void Animator::Register() {
    ComponentRegistry::Register<Animator>().Field("speed", &Animator::speed_);
}

AnimatorState& Animator::AddState(const std::string& name, float length, const std::string& next) {
    if (name.empty()) throw std::invalid_argument("Animator: a state needs a name");
    if (Find(name)) throw std::invalid_argument("Animator: state '" + name + "' exists already");
    // States are held by pointer so that returned references and current_ stay valid when the
    // vector grows. A negative length becomes 0.
    states_.push_back(std::make_unique<AnimatorState>(AnimatorState{name, std::max(length, 0.0f), next, {}}));
    return *states_.back();
}

void Animator::AddBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour) {
    AnimatorState* target = Find(state);
    if (!target) throw std::invalid_argument("Animator: no state '" + state + "'");
    if (!behaviour) throw std::invalid_argument("Animator: null behaviour for state '" + state + "'");
    target->behaviours.push_back(std::move(behaviour));
}

AnimatorState* Animator::Find(const std::string& name) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name == name; });
    return it == states_.end() ? nullptr : it->get();
}

const AnimatorState* Animator::Find(const std::string& name) const {
    return const_cast<Animator*>(this)->Find(name);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    if (!current_) return {};
    // Not capped at 1: a state of length 2 that has played for 3 seconds gives 1.5. A state
    // without length counts as finished.
    const float normalized = current_->length > 0 ? time_ / current_->length : 1.0f;
    return {current_->name, current_->length, normalized};
}

void Animator::Play(const std::string& name) {
    AnimatorState* state = Find(name);
    if (!state) throw std::invalid_argument("Animator: no state '" + name + "'");
    Enter(*state);
}

void Animator::Enter(AnimatorState& state) {
    if (current_) {
        const AnimatorStateInfo leaving = GetCurrentAnimatorStateInfo();
        // A copy: a behaviour may add to the list it is called from.
        const auto behaviours = current_->behaviours;
        for (const auto& b : behaviours) b->OnStateExit(*this, leaving, 0);
    }
    // Switched between the two rounds of callbacks, so exit handlers still see the old state and
    // enter handlers the new one at time 0.
    current_ = &state;
    time_ = 0;
    const AnimatorStateInfo entered = GetCurrentAnimatorStateInfo();
    const auto behaviours = state.behaviours;
    for (const auto& b : behaviours) b->OnStateEnter(*this, entered, 0);
}

void Animator::Start() {
    if (!current_ && !states_.empty()) Enter(*states_.front());
}

void Animator::Update() {
    if (!current_) return;
    time_ += Time::deltaTime() * speed_;
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    const auto behaviours = current_->behaviours;
    for (const auto& b : behaviours) b->OnStateUpdate(*this, info, 0);
    // Checked after the callbacks, which may have disabled the animator or called Play. Time past
    // the end is not carried over, and a next name that matches no state leaves the current one
    // playing.
    if (!enabled() || time_ < current_->length || current_->next.empty()) return;
    if (AnimatorState* next = Find(current_->next)) Enter(*next);
}

}  // namespace Engine
