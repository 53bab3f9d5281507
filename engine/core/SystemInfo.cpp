/*
 * Answers questions about the device from three sources: an override if one is set, otherwise
 * detection from system files and uname, or a fixed value for the software renderer. The two
 * override records are shared static state that the setters replace whole. Strings found by
 * detection are kept for the life of the process, while processor count and battery level are
 * asked for again on each call that needs them.
 */
#include "engine/core/SystemInfo.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/diagnostics/HardwareProbe.h"

namespace Engine {

namespace {

// A function-local static, built on first use, so it does not depend on the initialisation order
// of other files.
SystemInfo::Overrides& CurrentOverrides() {
    static SystemInfo::Overrides overrides;
    return overrides;
}

SystemInfo::HardwareOverrides& Hardware() {
    static SystemInfo::HardwareOverrides overrides;
    return overrides;
}

std::string Trimmed(std::string text) {
    // NUL counts as space because device-tree strings end with one, which would otherwise stay in
    // the text.
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

// The first of the files that holds some text, trimmed; empty when none does.
std::string FirstText(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        // A file that cannot be read is passed over just like a blank one, and the next path is
        // tried.
        if (auto text = ReadFile(path)) {
            std::string trimmed = Trimmed(std::move(*text));
            if (!trimmed.empty()) return trimmed;
        }
    }
    return {};
}

utsname Uname() {
    utsname info{};
    // On failure the zeroed struct makes each field an empty string, so callers need no error
    // check.
    if (uname(&info) != 0) return utsname{};
    return info;
}

std::string DetectDeviceModel() {
    const std::string product = FirstText({"/sys/devices/virtual/dmi/id/product_name"});
    const std::string vendor = FirstText({"/sys/devices/virtual/dmi/id/sys_vendor"});
    // The vendor is only added to a product name; alone it is ignored and the board model is tried
    // next.
    if (!product.empty()) return vendor.empty() ? product : product + " (" + vendor + ")";
    const std::string board = FirstText({"/proc/device-tree/model", "/sys/firmware/devicetree/base/model"});
    if (!board.empty()) return board;
    return std::string("Unknown ") + Uname().machine;
}

// Returns two lowercase digits per digest byte: SHA-1 gives 20 bytes, hence 40 characters. A byte
// 0xa7 becomes "a7", high half first.
std::string HexHmacSha1(std::string_view key, std::string_view data) {
    // Sized for the largest digest the library can produce; length tells how much was filled.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

std::string DetectDeviceUniqueIdentifier() {
    // machine-id(5): the id is confidential; derive from it with a fixed, application-specific key.
    static constexpr std::string_view kKey = "Engine.SystemInfo.deviceUniqueIdentifier";
    // FirstText trims the file's trailing newline, so the hash depends on the id alone.
    std::string machineId = FirstText({"/etc/machine-id", "/var/lib/dbus/machine-id"});
    if (machineId.empty()) {
        Debug::LogWarning("[SystemInfo] no machine id, the device identifier falls back to the host name");
        // With this fallback the identifier follows the host name and changes when the machine is
        // renamed.
        machineId = Uname().nodename;
    }
    return HexHmacSha1(kKey, machineId);
}

std::string DetectOperatingSystem() {
    const utsname info = Uname();
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

// Detection runs once, and only when no override answers.
template <std::string (*Detect)()>
std::string OverriddenOr(const std::optional<std::string>& value) {
    // Returning here keeps the static below uninitialised, so an overridden value never triggers
    // detection.
    if (value) return *value;
    // Detect is a template argument so that each detector gets its own static; a plain function
    // parameter would make them all share the first result.
    static const std::string detected = Detect();
    return detected;
}

}  // namespace

std::string SystemInfo::deviceModel() {
    return OverriddenOr<DetectDeviceModel>(CurrentOverrides().deviceModel);
}

std::string SystemInfo::deviceUniqueIdentifier() {
    return OverriddenOr<DetectDeviceUniqueIdentifier>(CurrentOverrides().deviceUniqueIdentifier);
}

std::string SystemInfo::operatingSystem() {
    return OverriddenOr<DetectOperatingSystem>(CurrentOverrides().operatingSystem);
}

// Has no override; the probe runs once and its answer is kept.
std::string SystemInfo::processorType() {
    static const std::string detected = HardwareProbe::ProcessorType();
    return detected;
}

// Not cached, unlike the frequency and memory size below.
int SystemInfo::processorCount() { return HardwareProbe::ProcessorCount(); }

int SystemInfo::processorFrequency() {
    static const int detected = HardwareProbe::ProcessorFrequency();
    return detected;
}

int SystemInfo::systemMemorySize() {
    static const int detected = HardwareProbe::SystemMemorySize();
    return detected;
}

float SystemInfo::batteryLevel() {
    // An override of -1 is a set value, so a profile can report "no battery" on a machine that has
    // one.
    if (Hardware().batteryLevel) return *Hardware().batteryLevel;
    return HardwareProbe::BatteryLevel().value_or(-1.0f);
}

std::string SystemInfo::graphicsDeviceName() {
    return Hardware().graphicsDeviceName.value_or("Vantle Software Rasterizer");
}

std::string SystemInfo::graphicsDeviceType() {
    return Hardware().graphicsDeviceType.value_or("Software");
}

int SystemInfo::maxTextureSize() {
    static constexpr int kSoftwareMaxTextureSize = 16384;
    return Hardware().maxTextureSize.value_or(kSoftwareMaxTextureSize);
}

bool SystemInfo::SupportsAstcBlock(int blockSide) {
    // Without a profile list the optional is empty and the answer is false for any size.
    const auto& blocks = Hardware().astcBlockSizes;
    return blocks && std::find(blocks->begin(), blocks->end(), blockSide) != blocks->end();
}

// Replaces the whole record: a field left empty here loses its earlier override and goes back to
// detection.
void SystemInfo::SetOverrides(Overrides overrides) {
    CurrentOverrides() = std::move(overrides);
}

void SystemInfo::SetHardwareOverrides(HardwareOverrides overrides) {
    Hardware() = std::move(overrides);
}

// Clears the overrides only; values already detected stay cached and are returned again.
void SystemInfo::ResetOverrides() {
    CurrentOverrides() = {};
    Hardware() = {};
}

}  // namespace Engine
