/*
 * Obtains the sign-in bridge and raises its reports again as the client's own event. The handler
 * captures this unowned, so the client must outlive any report.
 */
#include "shell/sdk/LoginClient.h"

#include "shell/sdk/LoginClientBridge.h"

namespace NimboSDK {

LoginClient::LoginClient() : loginClientBridge(LoginClientBridge::createInstance()) {
    loginClientBridge->OnLogin().Add(
        [this](const void* sender, std::shared_ptr<LoginEventArgs> report) { OnLogin.Invoke(sender, std::move(report)); });
}

}  // namespace NimboSDK
