#pragma once

#include <memory>

#include "shell/sdk/ILoginClientBridge.h"

namespace NimboSDK {

// Sign-in where the host has no sign-in plugin: every Login fails at once with "Not Support.".
class LoginClientBridge : public ILoginClientBridge {
public:
    // The Android bridge; the default one when the host lacks the plugin.
    static std::shared_ptr<ILoginClientBridge> createInstance();

    SdkEvent<LoginEventArgs>& OnLogin() override { return onLogin_; }
    void Login(const std::string& param) override;
    void Logout() override {}

private:
    SdkEvent<LoginEventArgs> onLogin_;
};

}  // namespace NimboSDK
