#pragma once

#include <memory>

#include "shell/sdk/IInstallReferrerBridge.h"

namespace NimboSDK {

// The install referrer where the host has no referrer plugin: StartQuery does nothing and no
// report ever comes.
class InstallReferrerBridge : public IInstallReferrerBridge {
public:
    // The Android bridge; the default one when the host lacks the plugin.
    static std::shared_ptr<IInstallReferrerBridge> createInstance();

    SdkEvent<InstallReferrerEvent>& OnReceived() override { return onReceived_; }
    void StartQuery() override {}

private:
    SdkEvent<InstallReferrerEvent> onReceived_;
};

}  // namespace NimboSDK
