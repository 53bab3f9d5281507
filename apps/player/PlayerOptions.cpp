#include "apps/player/PlayerOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <system_error>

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
    // The last of a repeated option wins, so wrapper scripts can give defaults.
    for (CLI::Option* option : app.get_options()) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    }
    options.packageDir = package;
    options.dataDir = data;
    options.logFile = logFile;
    return options;
}
