#pragma once

#include <memory>
#include <string>

#include "shell/sdk/ILoginClientBridge.h"
#include "shell/sdk/SdkSingleton.h"

namespace NimboSDK {

// Google sign-in for the scripts: Login and Logout go to the platform bridge, and every report of
// the bridge is raised again as OnLogin (on the bridge's thread, with the bridge as sender).
class LoginClient : public SdkSingleton<LoginClient> {
public:
    void Login(const std::string& param) { loginClientBridge->Login(param); }
    void Logout() { loginClientBridge->Logout(); }

    std::shared_ptr<ILoginClientBridge> loginClientBridge;
    SdkEvent<LoginEventArgs> OnLogin;

private:
    friend class SdkSingleton<LoginClient>;
    LoginClient();
};

}  // namespace NimboSDK
