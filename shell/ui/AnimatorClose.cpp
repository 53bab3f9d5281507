/*
 * Switches the animator off when a state exits, whichever layer it is on.
 */
#include "shell/ui/AnimatorClose.h"

#include "engine/animation/Animator.h"

void AnimatorClose::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& /*state*/,
                                int /*layer*/) {
    animator.SetEnabled(false);
}
