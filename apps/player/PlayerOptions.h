#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/startup/SettingsDocument.h"

// What the command line of vantle-player asks for.
struct PlayerOptions {
    std::filesystem::path packageDir;
    std::filesystem::path dataDir;
    std::string bootScene = "Boot";
    std::filesystem::path logFile;
    int frames = 0;        // 0: no limit
    double seconds = 0;    // 0: no limit
    int targetFrameRate = 60;
    bool frameRateGiven = false;  // --fps given: it wins over the rate the boot sets
    bool testMode = false;
    std::filesystem::path execFile;  // a Lua file run as a coroutine once the Lua side is up
    std::filesystem::path screenshotFile;  // a PNG of the last frame, written at exit
    std::filesystem::path deviceFile;      // the device profile; empty: the package's device.json
    std::string network = "auto";          // Application.internetReachability: auto (probed), none, carrier, lan
    std::vector<SettingOverride> overrides;  // --set: package settings changed for this run
    bool drawFrames = false;                 // --draw-frames: the renderer draws every frame
    std::filesystem::path luaApiDir;         // --lua-api: write the Lua API reference there and quit

    // Parses argv. On --help or a bad option returns nullopt with exitCode set (0 for help).
    static std::optional<PlayerOptions> Parse(int argc, char** argv, int& exitCode);
    // "<folder of the executable>/package".
    static std::filesystem::path DefaultPackageDir();
    // $XDG_DATA_HOME/vantle, else ~/.local/share/vantle.
    static std::filesystem::path DefaultDataDir();
};
