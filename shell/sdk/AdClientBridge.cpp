/*
 * Chooses the ad bridge: a scripted one when the device profile describes a rewarded ad, otherwise
 * the one that never loads any.
 */
#include "shell/sdk/AdClientBridge.h"

#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/ScriptedAdBridge.h"

namespace NimboSDK {

std::shared_ptr<IAdClientBridge> AdClientBridge::createInstance() {
    const auto& script = AndroidHost::profile()->vendors.rewardedAd;
    if (script) return std::make_shared<ScriptedAdBridge>(*script);
    return std::make_shared<AdClientBridge>();
}

}  // namespace NimboSDK
