#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/sdk/VendorProfile.h"

class DeviceProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the stand-in Android host answers that this machine cannot: the phone's identity, carrier,
// tokens, launch intent, installed apps and manifest meta-data; optionally, in place of the
// machine's own answer, the OS version and the locale; and how the vendor SDKs' stand-ins answer. A JSON file (docs/platform.md); every key is
// optional, with the defaults below.
class DeviceProfile {
public:
    static DeviceProfile Defaults() { return {}; }
    // Throws DeviceProfileError naming the file and the key for a missing file or bad input.
    static DeviceProfile Load(const std::filesystem::path& file);
    static DeviceProfile Parse(std::string_view json, std::string_view sourceName);

    std::string model;  // empty: the engine's own device model stays
    std::string mcc;
    std::string mnc;
    bool hasNotch = false;
    std::string fcmToken;
    std::string advertisingId;
    std::string macAddress = "02:00:00:00:00:00";  // what Android gives apps in place of the real one
    std::string deepLink;                          // the launch intent's data; empty: none
    std::vector<std::string> installedPackages;
    bool notificationsEnabled = false;
    std::map<std::string, std::string, std::less<>> meta;  // the manifest's meta-data by name
    std::optional<std::string> osVersion;                  // absent: the kernel release
    std::optional<std::string> locale;                     // "fr_FR"; absent: the environment's
    // The phone's graphics and battery; absent: what this machine's renderer and power supply say.
    std::optional<std::string> gpu;
    std::optional<std::string> gpuType;
    std::optional<int> maxTextureSize;               // 1..65536
    std::optional<std::vector<int>> astcBlocks;      // ASTC block sides decoded, each of 4, 5, 6, 8, 10, 12
    std::optional<float> batteryLevel;               // 0..1
    VendorProfile vendors;                                 // the vendor SDK stand-ins' answers
};
