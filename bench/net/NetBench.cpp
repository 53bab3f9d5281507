// Small GETs to a loopback nginx, 32 in flight: GeneralHttpRequest through the network manager
// (netlib_handle_response in a tight loop, not paced by frames) side by side with a plain libcurl multi
// loop. Heap allocations are counted by a replaced operator new (libcurl's malloc is not counted).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "bench/netlib/CountingNew.h"
#include "bench/netlib/NginxPeer.h"
#include "bench/netlib/PlainCurlLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "shell/net/NetLibManager.h"

namespace {

constexpr int kInFlight = 32;
constexpr int kRequestsPerIteration = 2000;

bench::NginxPeer& Peer() {
    static bench::NginxPeer peer;
    return peer;
}

// Every finished request starts the next one from the pool while requests are wanted.
struct Loop {
    NetLibManager* net = nullptr;
    std::string url;
    int started = 0;
    int done = 0;
    int wanted = 0;
    int failures = 0;

    void Start() {
        ++started;
        NetLib::GeneralHttpRequest* request = net->CreateGeneralHttpRequest(url, "GET", 10000, 0);
        request->SetCallback([this, request] {
            if (request->Rcode != NetLib::ResultCode::Succeeded) ++failures;
            ++done;
            if (started < wanted) Start();
        });
        request->Send();
    }

    void Run() {
        wanted += kRequestsPerIteration;
        const int target = wanted;
        for (int i = 0; i < kInFlight && started < wanted; ++i) Start();
        while (done < target) net->Client.HandleResponse();
    }
};

void BM_GeneralHttpRequest(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "vantle-net-bench";
    std::filesystem::create_directories(folder);
    Engine::RuntimeOptions options;
    options.dataPath = folder;
    options.persistentDataPath = folder;
    Engine::Runtime runtime(std::move(options));
    NetLibManager* net = Engine::GameObject::Create("Net")->AddComponent<NetLibManager>();
    net->Init();
    netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Error);
    netlib_set_log_output_mask(NetLibLogType::Channel, NetLibLogLevel::Error);

    Loop loop{net, Peer().Url("/small")};
    loop.Run();  // warm: connections open, pools and buffers filled
    const int warm = loop.done;
    const int64_t before = allocations.load();
    for (auto _ : state) loop.Run();
    // Read before the counters below are filled: each new counter allocates its map node and name.
    const int64_t allocated = allocations.load() - before;
    const int measured = loop.done - warm;
    state.SetItemsProcessed(measured);
    state.counters["failures"] = loop.failures;
    state.counters["allocs_per_request"] = static_cast<double>(allocated) / static_cast<double>(measured);
    net->GetRecords();
}
BENCHMARK(BM_GeneralHttpRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCurlMulti(benchmark::State& state) {
    RunPlainCurlMulti(state, Peer().Url("/small"), kInFlight, kRequestsPerIteration);
}
BENCHMARK(BM_PlainCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
