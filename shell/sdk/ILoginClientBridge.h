#pragma once

#include <string>

#include "shell/sdk/LoginEventArgs.h"
#include "shell/sdk/SdkEvent.h"

namespace NimboSDK {

// The platform's Google sign-in. Its OnLogin may be raised on any thread.
class ILoginClientBridge {
public:
    virtual ~ILoginClientBridge() = default;
    virtual SdkEvent<LoginEventArgs>& OnLogin() = 0;
    virtual void Login(const std::string& param) = 0;
    virtual void Logout() = 0;
};

}  // namespace NimboSDK
