#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Facts about the device. Each can be overridden (tests, device profiles); an override stays
// until ResetOverrides (which clears both kinds). Main thread only.
class SystemInfo {
  public:
    struct Overrides {
        std::optional<std::string> deviceModel;
        std::optional<std::string> deviceUniqueIdentifier;
        std::optional<std::string> operatingSystem;
    };
    // What a device profile says of the graphics and the battery in place of this machine.
    struct HardwareOverrides {
        std::optional<std::string> graphicsDeviceName;
        std::optional<std::string> graphicsDeviceType;
        std::optional<int> maxTextureSize;
        std::optional<std::vector<int>> astcBlockSizes;  // square block sides decoded: 4, 5, 6, 8, 10, 12
        std::optional<float> batteryLevel;               // 0..1; -1: none
    };

    // Product name and vendor from the firmware tables ("ThinkPad X1 (LENOVO)"), the board's
    // device-tree model, or "Unknown <machine>".
    static std::string deviceModel();
    // 40 hex characters, the same on every run on this machine: a keyed SHA-1 of the machine id,
    // so the raw id never leaves the device.
    static std::string deviceUniqueIdentifier();
    // Kernel name, release and machine: "Linux 6.1.0-18-amd64 x86_64".
    static std::string operatingSystem();

    // From /proc and /sys (HardwareProbe): "model name" of the processor, processors online,
    // their highest frequency in MHz, MemTotal in MB.
    static std::string processorType();
    static int processorCount();
    static int processorFrequency();
    static int systemMemorySize();
    // 0..1 of the first battery; -1 when the machine has none.
    static float batteryLevel();
    // The renderer in use: the software rasterizer, which has no hardware limit on texture sides
    // below 16384 and decodes no ASTC blocks, unless a device profile says otherwise.
    static std::string graphicsDeviceName();
    static std::string graphicsDeviceType();
    static int maxTextureSize();
    static bool SupportsAstcBlock(int blockSide);

    static void SetOverrides(Overrides overrides);
    static void SetHardwareOverrides(HardwareOverrides overrides);
    static void ResetOverrides();
};

}  // namespace Engine
