/*
 * Measures the time and allocations of error reporting: a record sent straight to the monitor, an
 * error logged with and without a ready trace, and a plain log line to compare with. All of them
 * share one engine and monitor, built on first use and kept until exit. Each benchmark notes the
 * allocation counter before its loop, and Report turns the growth into a figure per iteration.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/netlib/CountingNew.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "shell/diagnostics/CSErrorMonitor.h"

namespace {

// A running engine with an initialised monitor and no network manager: records only queue. Each
// logged error has its own text, so the repeat limit never cuts it.
struct World {
    World() : folder(std::filesystem::temp_directory_path() / "vantle-diagnostics-bench") {
        std::filesystem::create_directories(folder);
        Engine::RuntimeOptions options;
        options.dataPath = folder;
        options.persistentDataPath = folder;
        options.clock = std::make_shared<Engine::ManualClock>();
        runtime = std::make_unique<Engine::Runtime>(std::move(options));
        monitor = Engine::GameObject::Create("CSErrorMonitor")->AddComponent<CSErrorMonitor>();
        monitor->Init();
    }
    // Ends the runtime before removing the folder it was given. The monitor is a plain pointer to
    // a component and is not deleted here.
    ~World() {
        runtime.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<Engine::Runtime> runtime;
    CSErrorMonitor* monitor = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

void Report(benchmark::State& state, std::int64_t before) {
    // kAvgIterations divides by the iteration count: a growth of 40000 over 20000 iterations shows
    // as 2.
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_SendBIInfo(benchmark::State& state) {
    World& world = TheWorld();
    const std::string event = "net", action = "lua_ck_f", scene = "", msg = "script check failed: Demo.Game";
    const std::int64_t before = allocations.load();
    for (auto _ : state) world.monitor->SendBIInfo(event, action, scene, msg);
    Report(state, before);
    // Clears what the loop queued, after Report has read the counter, so the clearing is not
    // counted.
    world.monitor->ResetDatas();
}
BENCHMARK(BM_SendBIInfo)->Iterations(20000);

void BM_LoggedError(benchmark::State& state) {
    // Called for its effect: the monitor must exist before the first error is logged, and building
    // it must not fall between the two counter readings.
    TheWorld();
    const std::int64_t before = allocations.load();
    int i = 0;
    for (auto _ : state) {
        // Composing the new text is kept off the clock, so only the logging call is timed.
        state.PauseTiming();
        const std::string text = "NullReferenceException at step " + std::to_string(i++);
        state.ResumeTiming();
        Engine::Debug::LogError(text);
    }
    Report(state, before);
}
BENCHMARK(BM_LoggedError)->Iterations(20000);

// The same error with the stack trace already at hand: the monitor's share of a logged error.
void BM_LoggedErrorWithTrace(benchmark::State& state) {
    TheWorld();
    const std::string trace = "Demo.Game:12: in function 'Demo.Game.Update'\n[C]: in ?";
    const std::int64_t before = allocations.load();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = "LuaException: step " + std::to_string(i++);
        state.ResumeTiming();
        Engine::Debug::Write(Engine::LogType::Error, text, trace);
    }
    Report(state, before);
}
BENCHMARK(BM_LoggedErrorWithTrace)->Iterations(20000);

void BM_PlainDebugLog(benchmark::State& state) {
    TheWorld();
    const std::string text = "plain log line of the same length as the error";
    const std::int64_t before = allocations.load();
    for (auto _ : state) Engine::Debug::Log(text);
    Report(state, before);
}
BENCHMARK(BM_PlainDebugLog)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
