#pragma once

#include "shell/sdk/JavaObject.h"

// The host class com.lumora.Platform as this machine stands in for it: the OS version, memory,
// disk, app data size and locale come from the real machine (the profile may set the OS version
// and the locale), everything else from the device profile (see docs/platform.md). Thread-safe.
class LumoraPlatform final : public AndroidBridge::JavaObject {
public:
    std::string_view className() const override;
    AndroidBridge::JavaValue Call(std::string_view method,
                                  std::span<const AndroidBridge::JavaValue> args) override;
};
