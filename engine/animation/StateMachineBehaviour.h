#pragma once

#include <string>

namespace Engine {

class Animator;

// What a behaviour is told about the state it sits on.
struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    float normalizedTime = 0;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

// Code attached to an animator state, told when the animator enters it, on every frame in it,
// and when it leaves it.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace Engine
