/*
 * Obtains the platform bridge and passes its reports on to the client's own event. The handler
 * captures this without owning it, so the client must outlive any report.
 */
#include "shell/sdk/InstallReferrerClient.h"

#include "shell/sdk/InstallReferrerBridge.h"

namespace NimboSDK {

InstallReferrerClient::InstallReferrerClient() : installReferrerBridge(InstallReferrerBridge::createInstance()) {
    installReferrerBridge->OnReceived().Add([this](const void* sender, std::shared_ptr<InstallReferrerEvent> report) {
        OnReceived.Invoke(sender, std::move(report));
    });
}

}  // namespace NimboSDK
