#pragma once

#include "shell/sdk/JavaObject.h"

// The host's running activity: getIntent() gives the launch intent, whose getDataString() is the
// device profile's deep link (null when it has none).
class HostActivity final : public AndroidBridge::JavaObject {
public:
    std::string_view className() const override { return "android.app.Activity"; }
    AndroidBridge::JavaValue Call(std::string_view method,
                                  std::span<const AndroidBridge::JavaValue> args) override;
};
