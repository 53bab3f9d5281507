/*
 * Runs coroutines owned by a Host component and checks when each one resumes, stops or fails.
 * StartCoroutine runs the body at once up to its first wait, and Step then carries it on frame by
 * frame. The routines report through pointers to a trace or counter held by the test, since
 * parameters are copied into the coroutine's own frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

class Host : public Behaviour {
    VANTLE_TYPE(Host, "Tests.Host")
};

class RoutineTest : public vantle::test::EngineFixture {
protected:
    RoutineTest() { StartEngine(); }
    Host* NewHost() { return GameObject::Create("Host")->AddComponent<Host>(); }
    std::vector<std::string> trace_;
};

Routine Inner(std::vector<std::string>* trace) {
    trace->push_back("inner begin");
    co_await NextFrame{};
    trace->push_back("inner end");
}

Routine Outer(std::vector<std::string>* trace) {
    trace->push_back("outer begin");
    co_await Inner(trace);
    trace->push_back("outer after inner");
    co_await WaitSeconds{0.5};
    trace->push_back("outer end");
}

// Counts once before the first wait, so the figure is 1 straight after the start and grows by one
// with each frame.
Routine Counter(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

Routine FailAfterOneFrame(std::vector<std::string>* trace) {
    co_await NextFrame{};
    trace->push_back("about to fail");
    throw std::runtime_error("routine broke");
}

Routine FailingInner() {
    co_await NextFrame{};
    throw std::logic_error("deep failure");
}

Routine CatchesInner(std::vector<std::string>* trace) {
    try {
        co_await FailingInner();
    } catch (const std::logic_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAcrossFramesAndWaits) {
    NewHost()->StartCoroutine(Outer(&trace_));
    EXPECT_THAT(trace_, ElementsAre("outer begin", "inner begin"));
    Step(0.1);
    // When the inner routine ends, the outer one goes on in the same frame without losing another.
    EXPECT_THAT(trace_, ElementsAre("outer begin", "inner begin", "inner end", "outer after inner"));
    Step(0.3);
    // 0.3 s of the 0.5 s wait have passed. The next step makes it 0.6 s and ends the wait.
    EXPECT_EQ(trace_.size(), 4u);
    Step(0.3);
    EXPECT_EQ(trace_.back(), "outer end");
}

TEST_F(RoutineTest, StoppedByHandleAndWithItsOwner) {
    Host* host = NewHost();
    int stoppedTicks = 0, ownerTicks = 0;
    RoutineHandle handle = host->StartCoroutine(Counter(&stoppedTicks));
    host->StartCoroutine(Counter(&ownerTicks));
    Step();
    host->StopCoroutine(handle);
    EXPECT_FALSE(runtime().routines().IsRunning(handle));
    Step();
    // One tick at the start and one in the first frame. The other counter also got the second
    // frame, hence 3.
    EXPECT_EQ(stoppedTicks, 2);
    EXPECT_EQ(ownerTicks, 3);
    Object::Destroy(host->gameObject());
    Step();
    Step();
    EXPECT_EQ(ownerTicks, 4);  // resumed in the frame of the Destroy, never after
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
    Host* host = NewHost();
    int ticks = 0;
    host->StartCoroutine(Counter(&ticks));
    host->gameObject()->SetActive(false);
    Step();
    // The single tick is the one made at the start, before the owner was switched off.
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    Host* host = NewHost();
    int ticks = 0;
    host->StartCoroutine(FailAfterOneFrame(&trace_));
    host->StartCoroutine(Counter(&ticks));
    Step();
    Step();
    EXPECT_THAT(trace_, ElementsAre("about to fail"));
    // One tick at the start plus two frames: the failure beside it cost this routine nothing.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(Logged("runtime_error: routine broke"));
    EXPECT_EQ(runtime().routines().count(), 1u);
}

TEST_F(RoutineTest, ANestedRoutinesExceptionReachesTheAwaitingRoutine) {
    NewHost()->StartCoroutine(CatchesInner(&trace_));
    Step();
    EXPECT_THAT(trace_, ElementsAre("caught deep failure"));
    // An exception caught by the awaiting routine counts as handled and does not reach the log.
    EXPECT_TRUE(LinesOfType(LogType::Exception).empty());
}

TEST_F(RoutineTest, WaitsForPredicatesOperationsAndRealTime) {
    Host* host = NewHost();
    bool flag = false;
    auto operation = std::make_shared<AsyncOperation>();
    // State comes in as parameters, which live in the coroutine's frame. Captures would live in
    // the lambda object and be lost with it.
    auto routine = [](bool* f, std::shared_ptr<AsyncOperation> op, std::vector<std::string>* trace) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        trace->push_back("predicate");
        co_await op;
        trace->push_back("operation");
        co_await WaitRealtime{1.0};
        trace->push_back("realtime");
    };
    host->StartCoroutine(routine(&flag, operation, &trace_));
    Step();
    EXPECT_TRUE(trace_.empty());
    flag = true;
    Step();
    EXPECT_THAT(trace_, ElementsAre("predicate"));
    operation->Complete();
    Time::SetTimeScale(0);  // real-time waits ignore the time scale
    Step();
    Step(0.6);
    // The real-time wait began in the step before, so 0.6 s of 1 s have passed. The next step
    // brings it to 1.2 s.
    EXPECT_EQ(trace_.size(), 2u);
    Step(0.6);
    EXPECT_EQ(trace_.back(), "realtime");
}

}  // namespace
