/*
 * Checks that an Animator walks through named, timed states, tells the behaviours attached to a
 * state when it is entered and left, and stops advancing while disabled. States are added first;
 * stepping frames then enters the first one and moves on when its time is up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class Recorder : public StateMachineBehaviour {
public:
    // The log is borrowed and can be shared by several recorders, which keeps the order of entries
    // across states; it must outlive their callbacks.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        log_->push_back("enter " + s.name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        log_->push_back("exit " + s.name);
    }

private:
    std::vector<std::string>* log_;
};

class AnimatorTest : public UiFixture {};

TEST_F(AnimatorTest, EntersTheFirstStateAndFollowsTransitionsWhenAStateEnds) {
    auto* animator = GameObject::Create("Anim")->AddComponent<Animator>();
    std::vector<std::string> log;
    // The follow-up state is given by name and may be added later, as Idle is here.
    animator->AddState("Open", 0.1f, "Idle");
    animator->AddState("Idle", 1);
    animator->AddBehaviour("Open", std::make_shared<Recorder>(&log));
    animator->AddBehaviour("Idle", std::make_shared<Recorder>(&log));
    Step();
    EXPECT_EQ("Open", animator->currentStateName());
    RunUntil([&] { return animator->currentStateName() == "Idle"; }, 20);
    EXPECT_EQ((std::vector<std::string>{"enter Open", "exit Open", "enter Idle"}), log);
    animator->Play("Open");
    // Play switches at once: the exit is logged as the fourth entry without another step.
    EXPECT_EQ("exit Idle", log[3]);
    EXPECT_FLOAT_EQ(0, animator->GetCurrentAnimatorStateInfo().normalizedTime);

    EXPECT_THROW(animator->Play("Missing"), std::invalid_argument);
    EXPECT_THROW(animator->AddState("Idle", 1), std::invalid_argument);
    EXPECT_THROW(animator->AddBehaviour("Missing", std::make_shared<Recorder>(&log)), std::invalid_argument);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsState) {
    auto* animator = GameObject::Create("Anim")->AddComponent<Animator>();
    animator->AddState("Open", 0.05f, "Idle");
    animator->AddState("Idle", 1);
    // One frame first, so that Open is entered before the animator is disabled.
    Step();
    animator->SetEnabled(false);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ("Open", animator->currentStateName());
}

}  // namespace
}  // namespace vantle::test
