// One frame of the merge game's board screen through the whole player at 1080x1920: its Lua
// update, the UI and the renderer (--draw-frames). The player boots the game from the content a
// dev server serves on 127.0.0.1 and runs as a process: each iteration times a run that idles
// kFrames frames on the board against one that quits on reaching it, so the boot (content download
// included), the loading view and the teardown cancel out and the difference is kFrames frames.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kFrames = 120;

// The dev server serving the built content, for as long as the benchmark runs.
class ContentServer {
public:
    ContentServer() {
        pipe_ = popen(VANTLE_DEVSERVER " --root " VANTLE_CONTENT " --port 0 & echo $!", "r");
        if (!pipe_) throw std::runtime_error("cannot start the dev server");
        pid_ = std::stoi(ReadLine());
        const std::string serving = ReadLine();  // "Serving ROOT on URL"
        url_ = serving.substr(serving.rfind(' ') + 1);
        if (url_.rfind("http://", 0) != 0) throw std::runtime_error("the dev server said: " + serving);
        if (url_.back() == '/') url_.pop_back();
    }
    ~ContentServer() {
        kill(pid_, SIGTERM);
        pclose(pipe_);
    }
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Player options that route the content and analytics channels to it (no test mode).
    std::string PlayerOptions() const {
        const std::string mirrors = "[\"" + url_ + "\",\"" + url_ + "\",\"" + url_ + "\"]";
        return " --set 'net.content.mirrors=" + mirrors + "' --set 'net.analytics.mirrors=" + mirrors + "'";
    }

private:
    std::string ReadLine() {
        char line[512];
        if (!std::fgets(line, sizeof line, pipe_)) throw std::runtime_error("the dev server did not start");
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    FILE* pipe_ = nullptr;
    int pid_ = 0;
    std::string url_;
};

double RunPlayer(int frames, const std::filesystem::path& data, const ContentServer& server) {
    std::filesystem::remove_all(data);
    const std::string command = "VANTLE_BENCH_FRAMES=" + std::to_string(frames) + " " VANTLE_PLAYER
                                " --boot-scene GameBoot --screen 1080x1920 --fps -1 --draw-frames" +
                                server.PlayerOptions() + " --data-dir " + data.string() +
                                " --exec " VANTLE_BOARD_IDLE " >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the player failed: " + command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MergeBoardFrame(benchmark::State& state) {
    const ContentServer server;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantle-bench-merge-frame";
    for (auto _ : state) {
        const double idle = RunPlayer(kFrames, data, server);
        const double reached = RunPlayer(0, data, server);
        state.SetIterationTime((idle - reached) / kFrames);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MergeBoardFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
