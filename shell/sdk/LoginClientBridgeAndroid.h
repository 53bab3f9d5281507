#pragma once

#include <memory>

#include "shell/sdk/ILoginClientBridge.h"
#include "shell/sdk/JavaProxy.h"

namespace NimboSDK {

// Google sign-in through the host plugin com.lumora.GoogleLoginClient. The bridge is the
// plugin's listener (com.lumora.IHostGoogleSignIn): the plugin calls OnSignInCallback on any
// thread and the bridge raises OnLogin there.
class LoginClientBridgeAndroid final : public ILoginClientBridge, public AndroidBridge::JavaProxy {
    struct Token {};

public:
    // Throws JavaException when the host has no plugin or refuses the listener.
    static std::shared_ptr<LoginClientBridgeAndroid> Create();
    explicit LoginClientBridgeAndroid(Token);

    SdkEvent<LoginEventArgs>& OnLogin() override { return onLogin_; }
    void Login(const std::string& param) override;
    void Logout() override;

protected:
    AndroidBridge::JavaValue Invoke(std::string_view method, std::span<const AndroidBridge::JavaValue> args) override;

private:
    std::shared_ptr<AndroidBridge::JavaObject> androidLoginImpl;
    SdkEvent<LoginEventArgs> onLogin_;
};

}  // namespace NimboSDK
