/*
 * Covers routines that return a value: how results and exceptions reach an awaiting routine or the
 * operation returned by StartRoutine, how cancellation ends them, and how delayed calls by name
 * behave. The small coroutines at the top are the building blocks, and several write to a trace
 * vector owned by the test, which therefore has to outlive them. Time passes only when a test
 * calls Step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/routine/StartRoutine.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using testing::ElementsAre;

namespace {

class Reloader : public Behaviour {
    VANTLE_TYPE(Reloader, "Tests.Reloader")
public:
    int reloads = 0;
    void Reload() { ++reloads; }
};

class ValueRoutineTest : public vantle::test::EngineFixture {
protected:
    ValueRoutineTest() {
        // Invoke finds a member by its registered name, so without this entry "Reload" would end
        // like "Missing" in the last test.
        ComponentRegistry::Register<Reloader>().Invokable("Reload", &Reloader::Reload);
        StartEngine();
    }
    Reloader* NewHost() { return GameObject::Create("Host")->AddComponent<Reloader>(); }
};

// With frames at 0 the loop body never runs, so the routine returns its size without waiting for a
// frame.
ValueRoutine<int> Size(int frames, int size) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return size;
}

ValueRoutine<std::string> Broken() {
    co_await NextFrame{};
    throw std::runtime_error("no catalog");
}

// A value routine awaiting others: values come back, exceptions propagate.
ValueRoutine<std::string> Report(std::vector<std::string>* trace) {
    const int a = co_await Size(1, 3);
    const int b = co_await Size(0, 4);  // done without waiting
    trace->push_back("sizes " + std::to_string(a + b));
    try {
        co_await Broken();
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
    co_return "total " + std::to_string(a + b);
}

// Lives inside a coroutine frame, so its destructor shows when that frame is really released.
struct Marker {
    std::vector<std::string>* trace;
    ~Marker() { trace->push_back("frame destroyed"); }
};

// Never finishes by itself, so the marker can report only once the routine is stopped from
// outside.
ValueRoutine<int> Forever(std::vector<std::string>* trace) {
    const Marker marker{trace};
    for (;;) co_await NextFrame{};
}

TEST_F(ValueRoutineTest, AStartedRoutineProducesItsValueOrItsError) {
    std::vector<std::string> trace;
    const auto report = StartRoutine(Report(&trace));
    const auto broken = StartRoutine(Broken());
    EXPECT_FALSE(report->isDone());
    EXPECT_EQ(report->status(), RoutineOperation::Status::Running);
    // Asking for a value that does not exist yet is a usage error, distinct from the routine's own
    // exception.
    EXPECT_THROW(report->Get(), std::logic_error);
    // Report waits a frame in Size(1, 3) and another in Broken, so four steps are more than
    // enough.
    for (int i = 0; i < 4; ++i) Step();

    ASSERT_TRUE(report->isDone());
    EXPECT_EQ(report->status(), RoutineOperation::Status::Succeeded);
    EXPECT_EQ(report->Get(), "total 7");
    EXPECT_THAT(trace, ElementsAre("sizes 7", "caught no catalog"));

    ASSERT_TRUE(broken->isDone());
    EXPECT_EQ(broken->status(), RoutineOperation::Status::Failed);
    EXPECT_EQ(broken->error(), "no catalog");
    EXPECT_THROW(broken->Get(), std::runtime_error);
    EXPECT_FALSE(Logged("no catalog"));  // the result carries it; nothing is logged
}

TEST_F(ValueRoutineTest, StoppingARoutineCancelsItsResult) {
    std::vector<std::string> trace;
    Reloader* host = NewHost();
    const auto cancelled = StartRoutine(Forever(&trace));
    const auto owned = StartRoutine(Forever(&trace), host);
    const auto stopped = StartRoutine(Forever(&trace), host);
    Step();
    int completions = 0;
    // Added before the cancellation so that a second Cancel would be noticed as a second
    // completion.
    cancelled->completed().Add([&](AsyncOperation&) { ++completions; });

    cancelled->Cancel();
    cancelled->Cancel();  // once done, nothing more happens
    host->StopCoroutine(stopped->routine());
    EXPECT_TRUE(stopped->cancelled());
    // Ends the routine that is still owned by the host; the other one was already stopped through
    // StopCoroutine, and the one without a host was cancelled directly.
    Object::DestroyImmediate(host->gameObject());
    Step();

    EXPECT_EQ(completions, 1);
    for (const auto& result : {cancelled, owned, stopped}) {
        EXPECT_TRUE(result->cancelled());
        EXPECT_EQ(result->error(), "The routine was cancelled");
        EXPECT_THROW(result->Get(), RoutineCancelled);
    }
    // One entry for each routine: none of the frames leaks, and none is destroyed twice.
    EXPECT_THAT(trace, ElementsAre("frame destroyed", "frame destroyed", "frame destroyed"));
}

TEST_F(ValueRoutineTest, ARoutineThatCannotStartHasFailed) {
    Reloader* host = NewHost();
    host->gameObject()->SetActive(false);
    // An inactive host can't run routines, yet the caller still gets an operation, which has
    // already failed before any Step.
    const auto result = StartRoutine(Size(1, 1), host);
    ASSERT_TRUE(result->isDone());
    EXPECT_EQ(result->status(), RoutineOperation::Status::Failed);
    EXPECT_THAT(result->error(), testing::HasSubstr("could not be started"));
}

TEST_F(ValueRoutineTest, InvokeCallsTheNamedMemberAfterTheDelay) {
    Reloader* host = NewHost();
    host->Invoke("Reload", 0.5f);
    host->Invoke("Reload", 1.0f);
    host->Invoke("Missing", 0.1f);
    EXPECT_TRUE(host->IsInvoking("Reload"));
    // At 0.3 seconds just the call due at 0.1 has come up. The next step reaches 0.6, past the
    // first Reload at 0.5 but short of the second at 1.0.
    Step(0.3);
    EXPECT_TRUE(Logged("Trying to Invoke method: Reloader.Missing couldn't be called."));
    EXPECT_EQ(host->reloads, 0);
    Step(0.3);
    EXPECT_EQ(host->reloads, 1);
    host->CancelInvoke("Reload");
    EXPECT_FALSE(host->IsInvoking("Reload"));
    Step(1.0);
    EXPECT_EQ(host->reloads, 1);

    host->Invoke("Reload", 0.2f);
    host->gameObject()->SetActive(false);  // invokes are the behaviour's routines
    host->gameObject()->SetActive(true);
    Step(0.5);
    // Deactivating the object dropped the pending call, and activating it again did not bring it
    // back.
    EXPECT_EQ(host->reloads, 1);
    EXPECT_FALSE(host->IsInvoking("Reload"));
}

}  // namespace
