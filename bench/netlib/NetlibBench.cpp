// Small GETs to a loopback nginx, 32 in flight: netlib's C interface (netlib_handle_response in a
// tight loop) side by side with a plain libcurl multi loop.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/netlib/CountingNew.h"
#include "bench/netlib/NginxPeer.h"
#include "bench/netlib/PlainCurlLoop.h"
#include "netlib/include/netlib.h"

namespace {

constexpr int kInFlight = 32;
constexpr int kRequestsPerIteration = 2000;

bench::NginxPeer& Peer() {
    static bench::NginxPeer peer;
    return peer;
}

// One request handle that performs itself again from its own finish while requests are wanted.
struct Looper {
    static void Finish(void* self, int32_t result) {
        auto* looper = static_cast<Looper*>(self);
        if (result != NETLIB_RESULT_SUCCEEDED) ++*looper->failures;
        ++*looper->done;
        if (*looper->started < *looper->wanted) {
            ++*looper->started;
            netlib_perform_http_request(looper->handle);
        }
    }

    NetLibHttpRequest* handle = nullptr;
    int* started = nullptr;
    int* done = nullptr;
    int* wanted = nullptr;
    int* failures = nullptr;
};

void BM_NetlibCApi(benchmark::State& state) {
    const std::string url = Peer().Url("/small");
    netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Error);
    netlib_startup();
    int started = 0;
    int done = 0;
    int wanted = 0;
    int failures = 0;
    std::vector<Looper> loopers(kInFlight);
    for (Looper& looper : loopers) {
        looper = Looper{netlib_create_http_request(), &started, &done, &wanted, &failures};
        netlib_set_http_request_url(looper.handle, url.c_str());
        netlib_set_http_request_timeout(looper.handle, 10000);
        netlib_set_http_request_finish_callback(looper.handle, &looper, &Looper::Finish);
    }
    const auto run = [&] {
        wanted += kRequestsPerIteration;
        const int target = wanted;
        for (Looper& looper : loopers) {
            if (started < wanted && netlib_perform_http_request(looper.handle) == NETLIB_OK) ++started;
        }
        while (done < target) netlib_handle_response();
    };
    run();  // warm: connections open, buffers grown
    const int warm = done;
    const int64_t allocationsBefore = allocations.load();
    for (auto _ : state) run();
    // Read before the counters below are filled: each new counter allocates its map node and name.
    const int64_t allocated = allocations.load() - allocationsBefore;
    const int measured = done - warm;
    state.SetItemsProcessed(static_cast<int64_t>(measured));
    state.counters["failures"] = failures;
    state.counters["allocs_per_request"] = static_cast<double>(allocated) / static_cast<double>(measured);
    for (Looper& looper : loopers) netlib_release_http_request(looper.handle);
    netlib_shutdown();
}
BENCHMARK(BM_NetlibCApi)->Unit(benchmark::kMillisecond)->UseRealTime();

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
