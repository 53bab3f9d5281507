#pragma once

#include <optional>
#include <string>

namespace Engine {

// Facts about the device. Each can be overridden (tests, device profiles); an override stays
// until ResetOverrides. Main thread only.
class SystemInfo {
  public:
    struct Overrides {
        std::optional<std::string> deviceModel;
        std::optional<std::string> deviceUniqueIdentifier;
        std::optional<std::string> operatingSystem;
    };

    // Product name and vendor from the firmware tables ("ThinkPad X1 (LENOVO)"), the board's
    // device-tree model, or "Unknown <machine>".
    static std::string deviceModel();
    // 40 hex characters, the same on every run on this machine: a keyed SHA-1 of the machine id,
    // so the raw id never leaves the device.
    static std::string deviceUniqueIdentifier();
    // Kernel name, release and machine: "Linux 6.1.0-18-amd64 x86_64".
    static std::string operatingSystem();

    static void SetOverrides(Overrides overrides);
    static void ResetOverrides();
};

}  // namespace Engine
