// The game's boot through the whole player (GameBoot, test mode) against the dev server's content
// on 127.0.0.1. Each run's figures come from inside the process (boot_figures.lua): the time and
// frames from the boot routine's start to the game's "Awake", so process start, the package
// settings and the boot scene's load are not in them. The frame floor is what a warm boot costs
// at the boot's target rate for the frames it counted: the one-frame waits of the boot routine
// and the init scene, which no speed of the rest removes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

#include "apps/devserver/ContentServer.h"

namespace {

namespace fs = std::filesystem;

struct BootFigures {
    double seconds = 0;
    int frames = 0;
    int rate = 0;
    double rssKb = 0;
};

class Boot {
public:
    Boot() : server_(VANTLE_CONTENT), data_(fs::temp_directory_path() / "vantle-bench-boot") {
        if (!server_.Start()) throw std::runtime_error("the dev server cannot bind 127.0.0.1");
    }
    ~Boot() {
        server_.Stop();
        fs::remove_all(data_);
    }

    void EmptyDataFolder() { fs::remove_all(data_); }

    BootFigures Run(int idleSeconds = 0) {
        const std::string url = server_.Url("");
        const std::string command = "VANTLE_BENCH_IDLE_SECONDS=" + std::to_string(idleSeconds) + " " VANTLE_PLAYER
                                    " --boot-scene GameBoot --test-mode --seconds 30 --data-dir " + data_.string() +
                                    " --set net.content.testHost=" + url + " --set net.analytics.testHost=" + url +
                                    " --exec " VANTLE_BOOT_FIGURES " 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe) throw std::runtime_error("cannot start the player");
        static const std::regex line(R"(\[bench\] boot seconds=([0-9.]+) frames=(\d+) rate=(\d+) rss_kb=(\d+))");
        BootFigures figures;
        bool found = false;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe.get())) {
            std::cmatch match;
            if (!std::regex_search(buffer, match, line)) continue;
            figures = {std::stod(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stod(match[4])};
            found = true;
        }
        if (pclose(pipe.release()) != 0 || !found) throw std::runtime_error("the boot failed: " + command);
        return figures;
    }

    // The bundles the boots so far brought into the data folder.
    std::uintmax_t BundleBytes() const {
        std::uintmax_t bytes = 0;
        const fs::path cache = data_ / "ContentBundles";
        if (!fs::exists(cache)) return 0;
        for (const auto& entry : fs::recursive_directory_iterator(cache))
            if (entry.is_regular_file()) bytes += entry.file_size();
        return bytes;
    }

private:
    DevServer::ContentServer server_;
    fs::path data_;
};

void Report(benchmark::State& state, const BootFigures& figures) {
    state.counters["frames"] = figures.frames;
    state.counters["rss_mb"] = figures.rssKb / 1024;
}

void BM_ColdBootToAwake(benchmark::State& state) {
    Boot boot;
    for (auto _ : state) {
        boot.EmptyDataFolder();
        const BootFigures figures = boot.Run();
        state.SetIterationTime(figures.seconds);
        Report(state, figures);
        state.counters["bundle_bytes"] = static_cast<double>(boot.BundleBytes());
    }
}
BENCHMARK(BM_ColdBootToAwake)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WarmBootToAwake(benchmark::State& state) {
    Boot boot;
    boot.Run();  // fills the data folder
    const std::uintmax_t cached = boot.BundleBytes();
    for (auto _ : state) {
        const BootFigures figures = boot.Run();
        state.SetIterationTime(figures.seconds);
        Report(state, figures);
    }
    state.counters["bundle_bytes"] = static_cast<double>(boot.BundleBytes() - cached);
}
BENCHMARK(BM_WarmBootToAwake)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WarmBootFrameFloor(benchmark::State& state) {
    Boot boot;
    boot.Run();
    for (auto _ : state) {
        const BootFigures figures = boot.Run();
        state.SetIterationTime(static_cast<double>(figures.frames) / figures.rate);
        Report(state, figures);
    }
}
BENCHMARK(BM_WarmBootFrameFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The booted demo left idle on its first screen for 3 s before its memory is read.
void BM_IdleBootedDemo(benchmark::State& state) {
    Boot boot;
    boot.Run();
    for (auto _ : state) {
        const BootFigures figures = boot.Run(3);
        state.SetIterationTime(figures.seconds);
        Report(state, figures);
    }
}
BENCHMARK(BM_IdleBootedDemo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
