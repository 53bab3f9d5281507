#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Secrets of local storage. Never logged or shown.
struct StorageSettings {
    // The file cipher of downloaded data and scripts, and the database key: 61 printable ASCII characters.
    std::string fileCipherKey;
    // The DES key of the key-value files: 8 ASCII digits.
    std::string desKey;
};

// Deployment settings of a package: "<package>/settings.json". Every value has its development
// value as default; a file gives only what differs. Unknown keys are left for newer builds.
class PackageSettings {
public:
    static constexpr std::string_view kFileName = "settings.json";

    static PackageSettings Defaults();
    // Missing file: the defaults. Throws SettingsError naming the file and the key for bad input.
    static PackageSettings Load(const std::filesystem::path& packageDir);
    static PackageSettings Parse(std::string_view json, std::string_view sourceName);

    // The settings of the running package (the defaults until the host sets them).
    static const PackageSettings& Current();
    static void SetCurrent(PackageSettings settings);

    StorageSettings storage;
};
