#include "apps/player/PlayerOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Screen.h"

namespace {

// "WxH" with both sides at least 1 pixel.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    int width = 0;
    int height = 0;
    const std::string_view w = text.substr(0, x);
    const std::string_view h = text.substr(x + 1);
    const auto wr = std::from_chars(w.data(), w.data() + w.size(), width);
    const auto hr = std::from_chars(h.data(), h.data() + h.size(), height);
    const bool whole = wr.ec == std::errc() && wr.ptr == w.data() + w.size() && hr.ec == std::errc() &&
                       hr.ptr == h.data() + h.size();
    if (!whole || width < 1 || height < 1) return std::nullopt;
    return std::pair{width, height};
}

}  // namespace

std::filesystem::path PlayerOptions::DefaultPackageDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : exe.parent_path()) / "package";
}

std::filesystem::path PlayerOptions::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vantle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/vantle";
    return std::filesystem::current_path() / "vantle-data";
}

std::optional<PlayerOptions> PlayerOptions::Parse(int argc, char** argv, int& exitCode) {
    PlayerOptions options;
    options.packageDir = DefaultPackageDir();
    options.dataDir = DefaultDataDir();
    std::string package = options.packageDir.string();
    std::string data = options.dataDir.string();
    std::string logFile;
    std::string screen;
    std::string execFile;
    std::string screenshotFile;
    std::string deviceFile;

    CLI::App app{"vantle-player: runs a game package headless"};
    app.add_option("--package", package, "Package folder (boot scene, resources, settings, content)")
        ->capture_default_str();
    app.add_option("--data-dir", data, "Persistent data folder (prefs, database, downloads)")->capture_default_str();
    app.add_option("--boot-scene", options.bootScene, "Scene loaded first")->capture_default_str();
    app.add_option("--frames", options.frames, "Stop after N frames (0: no limit)")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", options.seconds, "Stop after S seconds (0: no limit)")->check(CLI::NonNegativeNumber);
    app.add_option("--fps", options.targetFrameRate, "Frame rate the loop is paced to (-1: unpaced)")
        ->capture_default_str();
    app.add_option("--log-file", logFile, "Also write the log to this file");
    app.add_flag("--test-mode", options.testMode, "Run as a test build (IS_TEST_MODE)");
    app.add_option("--exec", execFile, "Run a Lua file as a coroutine once the Lua side is up, then quit")
        ->check(CLI::ExistingFile);
    const std::string defaultScreen =
        std::to_string(Engine::Screen::kDefaultWidth) + "x" + std::to_string(Engine::Screen::kDefaultHeight);
    app.add_option("--screen", screen, "Screen size WxH in pixels (default: " + defaultScreen + ", a portrait phone)")
        ->check([](const std::string& text) { return ParseScreenSize(text) ? "" : "expected WxH, e.g. 1080x1920"; });
    app.add_option("--screenshot", screenshotFile, "Write a PNG of the last frame to FILE at exit");
    app.add_option("--device", deviceFile, "Device profile FILE.json (default: the package's device.json)")
        ->check(CLI::ExistingFile);
    app.add_option("--network", options.network,
                   "Network reachability the game sees: auto (from the default route), none, carrier, lan")
        ->check(CLI::IsMember({"auto", "none", "carrier", "lan"}))
        ->capture_default_str();
    // The last of a repeated option wins, so wrapper scripts can give defaults.
    for (CLI::Option* option : app.get_options()) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help exits 0; every bad option exits 2, whatever CLI11's own code for it.
        exitCode = app.exit(e) == 0 ? 0 : 2;
        return std::nullopt;
    }
    options.packageDir = package;
    options.dataDir = data;
    options.logFile = logFile;
    options.execFile = execFile;
    options.screenshotFile = screenshotFile;
    options.deviceFile = deviceFile;
    if (const auto size = ParseScreenSize(screen)) Engine::Screen::SetResolution(size->first, size->second);
    return options;
}
