#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// One state of an animator: how long it plays, the state that follows when it ends (none: it
// holds on its last frame) and the behaviours attached to it.
struct AnimatorState {
    std::string name;
    float length = 1;
    std::string next;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

// A state machine of one layer, advanced with the scaled frame time times speed while enabled.
// The first state added is the entry state, entered when the animator starts. Changing state
// tells the old state's behaviours OnStateExit, then the new one's OnStateEnter.
class Animator final : public Behaviour {
    VANTLE_TYPE(Animator, "Engine.Animator")

public:
    static void Register();

    // Throws std::invalid_argument for an empty or repeated name.
    AnimatorState& AddState(const std::string& name, float length, const std::string& next = {});
    // Throws std::invalid_argument when the state does not exist or the behaviour is null.
    void AddBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour);
    bool HasState(const std::string& name) const { return Find(name) != nullptr; }

    // Throws std::invalid_argument for an unknown state; a playing state starts over.
    void Play(const std::string& name);
    // Empty before the first state is entered.
    const std::string& currentStateName() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void Start() override;
    void Update() override;

private:
    AnimatorState* Find(const std::string& name);
    const AnimatorState* Find(const std::string& name) const;
    void Enter(AnimatorState& state);

    std::vector<std::unique_ptr<AnimatorState>> states_;
    AnimatorState* current_ = nullptr;
    float time_ = 0;
    float speed_ = 1;
};

}  // namespace Engine
