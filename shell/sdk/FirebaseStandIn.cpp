/*
 * Copies the status out of the profile on the caller's thread, so the delayed answer does not
 * depend on the profile later.
 */
#include "shell/sdk/FirebaseStandIn.h"

#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/VendorThreads.h"

namespace NimboSDK {

void FirebaseStandIn::CheckAndFixDependencies(std::function<void(const std::string& status)> done) {
    const std::string status = AndroidHost::profile()->vendors.crashReport.dependencyStatus;
    VendorThreads::Run(VendorThreads::ProfileDelay(), [status, done = std::move(done)] { done(status); });
}

}  // namespace NimboSDK
