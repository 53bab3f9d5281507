#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "shell/sdk/JavaClass.h"
#include "shell/sdk/PlatformInterface.h"

namespace NimboSDK {

// The platform interface on Android: most questions go to the host class com.lumora.Platform
// through the bridge to the Android runtime. Opening it reads the host activity and the host
// class; a host that lacks either throws. Host calls are safe from any thread.
class PlatformInterfaceAndroid : public PlatformInterface {
public:
    static constexpr const char* kHostClass = "com.lumora.Platform";
    // The engine's player class and its static field holding the running activity.
    static constexpr const char* kPlayerClass = "com.vantle.engine.Player";
    static constexpr const char* kActivityField = "currentActivity";
    // The manifest meta-data that switches logging on.
    static constexpr const char* kLogMetaKey = "merge.log.enable";

    explicit PlatformInterfaceAndroid(NetworkInterfaceSource interfaces = SystemNetworkInterfaces);

    bool IsSystemIOS() override;
    bool IsSystemAndroid() override;
    std::string GetLocale() override;
    std::string GetCountry() override;
    std::string GetMCC() override;
    std::string GetMNC() override;
    std::string GetOSName() override;
    std::string GetOSVersion() override;
    std::string GetAdvertisingIdentifier() override;
    std::string GetMacAddress() override;
    bool HasNotch() override;
    std::string GetCurrentLanguage() override;
    std::string GetFcmToken() override;
    std::string GetDeeplinkUri() override;
    void OpenAppSettings() override;
    bool IsAppInstalled(const std::string& packageName) override;
    std::int64_t GetMemoryUsed() override;
    std::int64_t GetRemainingDiskSpaceInBytes() override;
    std::int64_t GetTotalDiskSpaceInBytes() override;
    std::int64_t GetAppDataSize() override;
    void LaunchReviewFLow() override;
    // The manifest's log switch, read from the host once per process: only "true" (any case,
    // blanks around it ignored) switches it on.
    bool GetLogFlag() override;
    bool IsNotificationsEnabled() override;

private:
    template <typename R>
    R Host(const char* method) const {
        return androidUtilClass.CallStatic<R>(method);
    }

    AndroidBridge::JavaClass androidUtilClass;
    std::shared_ptr<AndroidBridge::JavaObject> androidActivity;
    int flag = 0;  // 0 not read yet, -1 off, 1 on
    std::mutex flagMutex_;
};

}  // namespace NimboSDK
