/*
 * Turns argv into a PlayerOptions value. CLI11 runs the validators below on the texts given, so
 * code after app.parse works on values that have passed their checks. ParseScreenSize and
 * ParseOverride serve both as check and as conversion, which keeps the two in agreement. Paths are
 * parsed into local strings and copied to the options only after success. The screen size is not
 * kept in the options but set on Engine::Screen directly.
 */
#include "apps/player/PlayerOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "apps/ExitCodes.h"
#include "engine/core/Screen.h"
#include "engine/render/FrameBuffer.h"

namespace {

constexpr int kMaxFrameRate = 1000;
constexpr double kMaxSeconds = 1e9;  // about 31 years

// The whole text as an integer; nullopt when it is not one. One beyond long long reads as its
// largest value, which every range below refuses.
std::optional<long long> WholeNumber(std::string_view text) {
    long long value = 0;
    // from_chars stops at the first character that does not fit, hence the comparison of end with
    // the end of the text: "12x" stops at the x and is refused. An empty text, a leading space or
    // a leading plus sign is an error too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow below the range also gives the largest value, so a huge negative number is refused
    // as out of range and cannot pass for the frame rate's -1.
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<long long>::max();
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Checks of option texts, in plain words (CLI11's own name the type's full range). accepts says
// whether a whole number is in range; rule is the message for one that is not.
CLI::Validator WholeNumberIn(std::function<bool(long long)> accepts, std::string rule) {
    // CLI11 takes an empty string as a pass and other text as the error message. The lambda
    // captures by copy because the validator outlives this call and its parameters.
    return CLI::Validator(
        [=](const std::string& text) -> std::string {
            const auto value = WholeNumber(text);
            if (!value) return "\"" + text + "\" is not a whole number";
            return accepts(*value) ? "" : fmt::format("{} (got {})", rule, text);
        },
        "");
}

CLI::Validator FrameCount() {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The limit is that of int, the type of options.frames: 2147483647 passes and 2147483648 gets
    // the message below.
    return WholeNumberIn([](long long n) { return n >= 0 && n <= kMax; },
                         fmt::format("the frame count must be 0 to {}", kMax));
}

CLI::Validator FrameRate() {
    // -1 and 1 to 1000 pass; 0, -2 and 1001 are refused.
    return WholeNumberIn([](long long n) { return n == -1 || (n >= 1 && n <= kMaxFrameRate); },
                         fmt::format("the frame rate must be -1 (unpaced) or 1 to {}", kMaxFrameRate));
}

CLI::Validator Seconds() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars reads "nan" as a valid double, and NaN would slip through both
            // comparisons below, so it is refused here by name.
            if (ec == std::errc::invalid_argument || end != text.data() + text.size() || std::isnan(value))
                return "\"" + text + "\" is not a number";
            // "1e400" is read to its end but reported as out of range with value left at 0, so the
            // error code has to be tested along with the bounds. "inf" parses without an error and
            // fails the upper bound.
            if (ec != std::errc() || value < 0 || value > kMaxSeconds)
                return fmt::format("the seconds must be 0 to {:g} (got {})", kMaxSeconds, text);
            return "";
        },
        "");
}

// "WxH" with both sides 1 to the largest frame the renderer holds.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    // The split is at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
    // "20x30" is not a whole number.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = WholeNumber(text.substr(0, x));
    const auto height = WholeNumber(text.substr(x + 1));
    // Sides are compared as long long, before the casts to int below, so an oversized one is
    // refused and never narrowed. A missing side, as in "x1920", is nullopt and fails as well.
    const auto fits = [](const std::optional<long long>& side) {
        return side && *side >= 1 && *side <= Engine::FrameBuffer::kMaxSide;
    };
    if (!fits(width) || !fits(height)) return std::nullopt;
    return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

std::string CheckScreenSize(const std::string& text) {
    if (ParseScreenSize(text)) return "";
    return fmt::format("expected WxH with each side 1 to {} pixels, e.g. 1080x1920 (got {})",
                       Engine::FrameBuffer::kMaxSide, text);
}

// "--set KEY=VALUE": the key is a dotted settings path.
std::optional<SettingOverride> ParseOverride(std::string_view text) {
    // The split is at the first equals sign, so the value may contain more of them: "a.b=x=y"
    // gives the key "a.b" and the value "x=y". An empty key is refused, an empty value is allowed.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return SettingOverride{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

// A path that must be a folder: named as a file when it is one.
std::string CheckFolder(const std::string& text) {
    // A path that does not exist passes, so a folder can be named before it is created.
    std::error_code ec;
    const auto status = std::filesystem::status(text, ec);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status) ? text + " is a file, not a folder"
                                                                                     : "";
}

}  // namespace

std::filesystem::path PlayerOptions::DefaultPackageDir() {
    std::error_code ec;
    // The link names the running executable, so "/opt/game/player" leads to "/opt/game/package"
    // whatever the current folder is. The current folder is used only when the link cannot be
    // read.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : exe.parent_path()) / "package";
}

std::filesystem::path PlayerOptions::DefaultDataDir() {
    // A variable that is set but empty counts as unset, since joining onto an empty base would
    // give a path relative to the current folder. Without either variable the data goes into a
    // folder under the current one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vantle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/vantle";
    return std::filesystem::current_path() / "vantle-data";
}

std::optional<PlayerOptions> PlayerOptions::Parse(int argc, char** argv, int& exitCode) {
    PlayerOptions options;
    options.packageDir = DefaultPackageDir();
    options.dataDir = DefaultDataDir();
    // Defaults must be in these strings before the options are declared: capture_default_str
    // copies the value at the call for the help text, and an option not given leaves its variable
    // as it is.
    std::string package = options.packageDir.string();
    std::string data = options.dataDir.string();
    std::string logFile;
    std::string screen;
    std::string execFile;
    std::string screenshotFile;
    std::string deviceFile;
    std::string luaApiDir;
    std::vector<std::string> overrides;

    CLI::App app{"vantle-player: runs a game package headless"};
    app.add_option("--package", package, "Package folder (boot scene, resources, settings, content)")
        ->capture_default_str()
        ->check(CheckFolder);
    app.add_option("--data-dir", data, "Persistent data folder (prefs, database, downloads)")
        ->capture_default_str()
        ->check(CheckFolder);
    app.add_option("--boot-scene", options.bootScene, "Scene loaded first")->capture_default_str();
    app.add_option("--frames", options.frames, "Stop after N frames (0: no limit)")
        ->check(FrameCount());
    app.add_option("--seconds", options.seconds, "Stop after S seconds (0: no limit)")->check(Seconds());
    app.add_option("--fps", options.targetFrameRate, "Frame rate the loop is paced to (-1: unpaced); wins over the boot's rate of 100")
        ->capture_default_str()
        ->check(FrameRate());
    app.add_option("--log-file", logFile, "Also write the log to this file");
    app.add_flag("--test-mode", options.testMode, "Run as a test build (IS_TEST_MODE)");
    app.add_option("--exec", execFile, "Run a Lua file as a coroutine once the Lua side is up, then quit")
        ->check(CLI::ExistingFile);
    const std::string defaultScreen =
        std::to_string(Engine::Screen::kDefaultWidth) + "x" + std::to_string(Engine::Screen::kDefaultHeight);
    // screen starts empty to mean "not given", so its default is written into the help text and
    // not captured from the variable.
    app.add_option("--screen", screen, "Screen size WxH in pixels (default: " + defaultScreen + ", a portrait phone)")
        ->check(CheckScreenSize);
    app.add_option("--screenshot", screenshotFile, "Write a PNG of the last frame to FILE at exit");
    app.add_flag("--draw-frames", options.drawFrames,
                 "Draw every frame as --screenshot would, without writing it (for frame-time measurements)");
    app.add_option("--lua-api", luaApiDir,
                   "Write the annotation files of the bound Lua API (for the Lua language server) into DIR, then quit");
    app.add_option("--device", deviceFile, "Device profile FILE.json (default: the package's device.json)")
        ->check(CLI::ExistingFile);
    app.add_option("--network", options.network,
                   "Network reachability the game sees: auto (from the default route), none, carrier, lan")
        ->check(CLI::IsMember({"auto", "none", "carrier", "lan"}))
        ->capture_default_str();
    // The last of a repeated option wins, so wrapper scripts can give defaults.
    for (CLI::Option* option : app.get_options()) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Declared after the loop above, which changes only the options that exist by then. A repeated
    // --set therefore collects all its pairs where other options keep the last value.
    app.add_option("--set", overrides, "Override a package setting for this run: KEY=VALUE, KEY a dotted path "
                                       "(net.content.mirrors), VALUE JSON or plain text; repeatable")
        ->check([](const std::string& text) { return ParseOverride(text) ? "" : "expected KEY=VALUE"; });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 signals --help with an exception derived from ParseError, so help and bad options
        // both leave through here, differing in the exit code.
        exitCode = ExitCodes::ReportParseError(app, e);
        return std::nullopt;
    }
    // Counts occurrences and does not compare values, so "--fps 60" counts as given although 60 is
    // also the default.
    options.frameRateGiven = app.count("--fps") > 0;
    options.packageDir = package;
    options.dataDir = data;
    options.logFile = logFile;
    options.execFile = execFile;
    options.screenshotFile = screenshotFile;
    options.deviceFile = deviceFile;
    options.luaApiDir = luaApiDir;
    // Dereferencing is sound because the check on --set has already refused texts that
    // ParseOverride cannot split. Command-line order is kept.
    for (const std::string& text : overrides) options.overrides.push_back(*ParseOverride(text));
    // Reached only after a successful parse, so help or a bad option leaves the screen alone, as
    // does a run without --screen.
    if (const auto size = ParseScreenSize(screen)) Engine::Screen::SetResolution(size->first, size->second);
    return options;
}
