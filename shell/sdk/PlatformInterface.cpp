/*
 * Holds the process-wide platform object and the default answers it gives when a bridge does not
 * override them. Instance creates the Android bridge on demand, and SetInstance replaces whatever
 * is in the slot; one mutex guards both. The defaults are fixed values, empty strings or zeros, or
 * are read from the engine. UUID generation and the local address search do real work here, the
 * latter through the interface source given to the constructor.
 */
#include "shell/sdk/PlatformInterface.h"

#include <array>
#include <mutex>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SystemInfo.h"
#include "shell/sdk/Channels.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"

namespace NimboSDK {

namespace {

struct InstanceSlot {
    std::mutex mutex;
    std::unique_ptr<PlatformInterface> _instance;
};

InstanceSlot& Slot() {
    // A function-local static is built on first use and its initialisation is thread-safe, so
    // callers running during static initialisation find a ready mutex.
    static InstanceSlot slot;
    return slot;
}

// Version 4 (random), variant 1, in the 36-character lower-case form.
std::string RandomUuid() {
    // Each thread seeds and keeps its own generator, so no lock is needed.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t word = generator();
        // Each 64-bit word fills eight bytes, lowest byte first; two words make up the sixteen.
        for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    // The high half of byte 6 becomes the version: 0xab turns into 0x4b, so the third group starts
    // with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 become 10: 0xff turns into 0xbf, so the fourth group starts with
    // 8, 9, a or b.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

PlatformInterface::PlatformInterface(NetworkInterfaceSource interfaces)
    : interfaces_(std::move(interfaces)) {}

PlatformInterface& PlatformInterface::Instance() {
    InstanceSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    // Construction happens under the lock, so two first callers share one object. The mutex is not
    // recursive, so the constructor must not call Instance. If the constructor throws, the slot
    // stays empty and the next call tries again.
    if (!slot._instance) slot._instance = std::make_unique<PlatformInterfaceAndroid>();
    return *slot._instance;
}

void PlatformInterface::SetInstance(std::unique_ptr<PlatformInterface> instance) {
    InstanceSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    // The previous object is destroyed here with the lock held, and references handed out earlier
    // dangle from then on. Passing null empties the slot, so the next Instance call builds the
    // Android bridge again.
    slot._instance = std::move(instance);
}

bool PlatformInterface::IsSystemIOS() {
    return false;
}
bool PlatformInterface::IsSystemAndroid() {
    return false;
}
int PlatformInterface::GetChannel() {
    return GOOGLEPLAY;
}
std::string PlatformInterface::GetLocale() {
    return "zh_CN";
}
std::string PlatformInterface::GetCountry() {
    return "CN";
}
std::string PlatformInterface::GenerateUUID() {
    return RandomUuid();
}
std::string PlatformInterface::GetMCC() {
    return {};
}
std::string PlatformInterface::GetMNC() {
    return {};
}
std::string PlatformInterface::GetVendorID() {
    return Engine::SystemInfo::deviceUniqueIdentifier();
}
std::string PlatformInterface::GetVendorIDFromKeychain() {
    return {};
}
std::string PlatformInterface::GetDeviceModel() {
    return Engine::SystemInfo::deviceModel();
}
std::string PlatformInterface::GetOSName() {
    return Engine::SystemInfo::operatingSystem();
}
std::string PlatformInterface::GetOSVersion() {
    return Engine::SystemInfo::operatingSystem();
}
std::string PlatformInterface::GetPackageName() {
    return Engine::Application::identifier();
}
std::string PlatformInterface::GetAdvertisingIdentifier() {
    return {};
}
std::string PlatformInterface::GetIMEI() {
    return {};
}
std::string PlatformInterface::GetAndroidDeviceID() {
    return Engine::SystemInfo::deviceUniqueIdentifier();
}
std::string PlatformInterface::GetMacAddress() {
    return {};
}
bool PlatformInterface::HasNotch() {
    return false;
}
std::string PlatformInterface::GetCurrentLanguage() {
    // The default is a full locale name, the same as GetLocale's, whereas the Android bridge
    // answers with the language part alone.
    return "zh_CN";
}
std::string PlatformInterface::GetStringFromClipboard() {
    return Engine::Application::systemCopyBuffer();
}
void PlatformInterface::SetString2Clipboard(const std::string& text) {
    Engine::Application::SetSystemCopyBuffer(text);
}
std::string PlatformInterface::GetFcmToken() {
    return {};
}
std::string PlatformInterface::GetDeeplinkUri() {
    return {};
}
void PlatformInterface::OpenAppSettings() {}
bool PlatformInterface::IsAppInstalled(const std::string&) {
    return false;
}
std::int64_t PlatformInterface::GetMemoryUsed() {
    return 0;
}
std::int64_t PlatformInterface::GetRemainingDiskSpaceInBytes() {
    return 0;
}
std::int64_t PlatformInterface::GetTotalDiskSpaceInBytes() {
    return 0;
}
std::int64_t PlatformInterface::GetAppDataSize() {
    return 0;
}
void PlatformInterface::LaunchReviewFLow() {}
bool PlatformInterface::GetLogFlag() {
    return true;
}

void PlatformInterface::RequestATTPermission(const OnAttCallback& callback) {
    // An empty std::function would throw when called, so a request without a callback does
    // nothing.
    if (callback) callback(true);
}

// The notifications manager of this build has no permission source of its own and answers false.
bool PlatformInterface::IsNotificationsEnabled() {
    return false;
}
void PlatformInterface::SetFirebaseEmail(const std::string&) {}
void PlatformInterface::PopupAppUpdate(const std::string&, const std::string&) {}

std::string PlatformInterface::GetLocalIP() {
    std::string result;
    // The source is asked anew on every call, so address changes are noticed; anything it throws
    // reaches the caller.
    for (const NetworkInterface& networkInterface : interfaces_()) {
        for (const InterfaceAddress& address : networkInterface.addresses) {
            if (address.family != AddressFamily::IPv4) continue;
            if (address.text != "127.0.0.1") result = address.text;
            Engine::Debug::Log("GetLocalIP:" + result);
        }
    }
    return result;
}

}  // namespace NimboSDK
