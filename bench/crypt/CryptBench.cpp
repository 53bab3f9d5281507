// Crypt::CryptBytes over 64 MiB in place, against memcpy of 64 MiB from one buffer to another:
// the XOR reads and writes one buffer, so it should run at least at memcpy's bandwidth.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "shell/assets/Crypt.h"

namespace {

constexpr std::size_t kBytes = std::size_t{64} << 20;

std::string Filled(char value) {
    return std::string(kBytes, value);
}

void BM_CryptBytes(benchmark::State& state) {
    std::string data = Filled('x');
    Crypt::CryptBytes(data);  // the key stream is built once, outside the loop
    for (auto _ : state) {
        Crypt::CryptBytes(data);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_CryptBytes)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
    const std::string source = Filled('x');
    std::string target = Filled('y');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
