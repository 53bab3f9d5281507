#pragma once

#include <memory>

#include "shell/sdk/IInstallReferrerBridge.h"
#include "shell/sdk/JavaProxy.h"

namespace NimboSDK {

// The install referrer through the host plugin com.lumora.LumoraInstallReferrerClient. The bridge
// is the plugin's listener (com.lumora.IHostInstallReferrer): onReceive may come on any thread.
class InstallReferrerBridgeAndroid final : public IInstallReferrerBridge, public AndroidBridge::JavaProxy {
    struct Token {};

public:
    // Throws JavaException when the host has no plugin or refuses the listener.
    static std::shared_ptr<InstallReferrerBridgeAndroid> Create();
    explicit InstallReferrerBridgeAndroid(Token);

    SdkEvent<InstallReferrerEvent>& OnReceived() override { return onReceived_; }
    void StartQuery() override;

protected:
    AndroidBridge::JavaValue Invoke(std::string_view method, std::span<const AndroidBridge::JavaValue> args) override;

private:
    std::shared_ptr<AndroidBridge::JavaObject> androidInstallReferrerClient;
    SdkEvent<InstallReferrerEvent> onReceived_;
};

}  // namespace NimboSDK
