#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/sdk/NetworkInterfaces.h"
#include "shell/sdk/OnAttCallback.h"

namespace NimboSDK {

// Everything the shell and the scripts ask of the device and the operating system, and a few
// system actions. The base answers every question with a default of its own; a platform bridge
// overrides what its platform knows. Members that read the engine (device identifiers, model, OS
// description, clipboard) are main-thread only like the engine; the others may be called from any
// thread. Errors of the platform reach the caller.
class PlatformInterface {
public:
    explicit PlatformInterface(NetworkInterfaceSource interfaces = SystemNetworkInterfaces);
    virtual ~PlatformInterface() = default;
    PlatformInterface(const PlatformInterface&) = delete;
    PlatformInterface& operator=(const PlatformInterface&) = delete;

    // The one instance, made on first use: the Android bridge in this build. Thread-safe.
    static PlatformInterface& Instance();
    // Puts another instance in place (tests, hosts bringing their own bridge); call it while no
    // other thread holds the previous one.
    static void SetInstance(std::unique_ptr<PlatformInterface> instance);

    virtual bool IsSystemIOS();
    virtual bool IsSystemAndroid();
    virtual int GetChannel();
    virtual std::string GetLocale();
    virtual std::string GetCountry();
    virtual std::string GenerateUUID();
    virtual std::string GetMCC();
    virtual std::string GetMNC();
    virtual std::string GetVendorID();
    virtual std::string GetVendorIDFromKeychain();
    virtual std::string GetDeviceModel();
    virtual std::string GetOSName();
    virtual std::string GetOSVersion();
    virtual std::string GetPackageName();
    virtual std::string GetAdvertisingIdentifier();
    virtual std::string GetIMEI();
    virtual std::string GetAndroidDeviceID();
    virtual std::string GetMacAddress();
    virtual bool HasNotch();
    virtual std::string GetCurrentLanguage();
    virtual std::string GetStringFromClipboard();
    virtual void SetString2Clipboard(const std::string& text);
    virtual std::string GetFcmToken();
    virtual std::string GetDeeplinkUri();
    virtual void OpenAppSettings();
    virtual bool IsAppInstalled(const std::string& packageName);
    virtual std::int64_t GetMemoryUsed();
    virtual std::int64_t GetRemainingDiskSpaceInBytes();
    virtual std::int64_t GetTotalDiskSpaceInBytes();
    virtual std::int64_t GetAppDataSize();
    virtual void LaunchReviewFLow();
    virtual bool GetLogFlag();
    // Delivers true at once, on the caller's thread.
    virtual void RequestATTPermission(const OnAttCallback& callback);
    virtual bool IsNotificationsEnabled();
    virtual void SetFirebaseEmail(const std::string& email);
    virtual void PopupAppUpdate(const std::string& appid, const std::string& lrid);
    // The last non-loopback IPv4 address over all interfaces, empty when there is none; each IPv4
    // address seen logs "GetLocalIP:" with the result so far.
    virtual std::string GetLocalIP();

private:
    NetworkInterfaceSource interfaces_;
};

}  // namespace NimboSDK
