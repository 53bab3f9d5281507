// One engine frame with 10 000 scene objects, 1 000 of them carrying a component with Update,
// against the same 1 000 updates called through a plain vector of virtual calls (the floor any
// frame loop pays).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

constexpr int kObjects = 10'000;
constexpr int kUpdaters = 1'000;

class Spinner : public Engine::Behaviour {
    VANTLE_TYPE(Spinner, "Bench.Spinner")
public:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    long ticks = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::RuntimeOptions options;
    options.clock = clock;
    Engine::Runtime runtime(options);
    for (int i = 0; i < kObjects; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Object");
        if (i % (kObjects / kUpdaters) == 0) go->AddComponent<Spinner>();
    }
    runtime.Step(1.0 / 60);  // Start everything once
    for (auto _ : state) runtime.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : Updatable {
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    long ticks = 0;
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> items;
    for (int i = 0; i < kUpdaters; ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& item : items) item->Update();
    }
    state.SetItemsProcessed(state.iterations() * kUpdaters);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
