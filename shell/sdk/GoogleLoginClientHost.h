#pragma once

#include "shell/sdk/JavaObject.h"

// The host class com.lumora.GoogleLoginClient as this machine stands in for it: new (activity,
// listener), then login() answers through the listener's OnSignInCallback from a thread of its
// own, with the device profile's googleSignIn answer; logout() forgets nothing and says nothing.
class GoogleLoginClientHost final : public AndroidBridge::JavaObject {
public:
    static constexpr const char* kClass = "com.lumora.GoogleLoginClient";
    static constexpr const char* kListener = "com.lumora.IHostGoogleSignIn";

    std::string_view className() const override { return kClass; }
    std::shared_ptr<AndroidBridge::JavaObject> New(std::span<const AndroidBridge::JavaValue> args) override;
};
