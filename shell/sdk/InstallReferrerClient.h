#pragma once

#include <memory>

#include "shell/sdk/IInstallReferrerBridge.h"
#include "shell/sdk/SdkSingleton.h"

namespace NimboSDK {

// How the app was installed: StartQuery asks the platform bridge, and every report of the bridge
// is raised again as OnReceived (on the bridge's thread, with the bridge as sender).
class InstallReferrerClient : public SdkSingleton<InstallReferrerClient> {
public:
    void StartQuery() { installReferrerBridge->StartQuery(); }

    std::shared_ptr<IInstallReferrerBridge> installReferrerBridge;
    SdkEvent<InstallReferrerEvent> OnReceived;

private:
    friend class SdkSingleton<InstallReferrerClient>;
    InstallReferrerClient();
};

}  // namespace NimboSDK
