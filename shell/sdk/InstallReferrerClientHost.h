#pragma once

#include "shell/sdk/JavaObject.h"

// The host class com.lumora.LumoraInstallReferrerClient as this machine stands in for it: new
// (activity, listener), then start() answers through the listener's onReceive(code, data) from a
// thread of its own, with the device profile's installReferrer answer.
class InstallReferrerClientHost final : public AndroidBridge::JavaObject {
public:
    static constexpr const char* kClass = "com.lumora.LumoraInstallReferrerClient";
    static constexpr const char* kListener = "com.lumora.IHostInstallReferrer";

    std::string_view className() const override { return kClass; }
    std::shared_ptr<AndroidBridge::JavaObject> New(std::span<const AndroidBridge::JavaValue> args) override;
};
