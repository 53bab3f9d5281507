#pragma once

#include "engine/animation/StateMachineBehaviour.h"

// Disables the animator when the state it is attached to is left.
class AnimatorClose final : public Engine::StateMachineBehaviour {
public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};
