#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/sdk/DeviceProfile.h"
#include "shell/sdk/JavaObject.h"

// The Android host application as this machine stands in for it. Its classes (com.lumora.Platform,
// the engine's player class and the activity it holds) answer from the real machine where it knows
// the answer and from the device profile for the rest. Until Install, the host has the default
// profile and no data folder. Reads are thread-safe.
class AndroidHost {
public:
    // The profile and the data folder for a run; the engine takes the profile's device model too.
    // Main thread, before the platform interface is used.
    static void Install(DeviceProfile profile, std::filesystem::path dataFolder);

    static std::shared_ptr<const DeviceProfile> profile();
    // Throws IllegalStateException when none was installed.
    static std::filesystem::path dataFolder();

    // The classes the host declares, by Java name, for the runtime bridge.
    static std::vector<std::pair<std::string, std::shared_ptr<AndroidBridge::JavaObject>>> Classes();

    // The default profile, no data folder, the engine's own device model.
    static void ResetForTests();
};
