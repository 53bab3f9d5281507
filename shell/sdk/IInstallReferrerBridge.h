#pragma once

#include "shell/sdk/InstallReferrerEvent.h"
#include "shell/sdk/SdkEvent.h"

namespace NimboSDK {

// The platform's install referrer. Its OnReceived may be raised on any thread.
class IInstallReferrerBridge {
public:
    virtual ~IInstallReferrerBridge() = default;
    virtual SdkEvent<InstallReferrerEvent>& OnReceived() = 0;
    virtual void StartQuery() = 0;
};

}  // namespace NimboSDK
