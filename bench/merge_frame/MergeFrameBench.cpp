// One frame of the merge game's board screen through the whole player at 1080x1920: its Lua
// update, the UI and the renderer (--draw-frames). The player runs as a process: each iteration
// times a run that idles kFrames frames on the board against one that quits on reaching it, so
// the boot, the loading view and the teardown cancel out and the difference is kFrames frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kFrames = 120;

double RunPlayer(int frames, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    const std::string command = "VANTLE_BENCH_FRAMES=" + std::to_string(frames) + " " VANTLE_PLAYER
                                " --boot-scene MergeBoot --screen 1080x1920 --fps -1 --draw-frames --network none"
                                " --data-dir " + data.string() + " --exec " VANTLE_BOARD_IDLE " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the player failed: " + command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MergeBoardFrame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantle-bench-merge-frame";
    for (auto _ : state) {
        const double idle = RunPlayer(kFrames, data);
        const double reached = RunPlayer(0, data);
        state.SetIterationTime((idle - reached) / kFrames);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MergeBoardFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
