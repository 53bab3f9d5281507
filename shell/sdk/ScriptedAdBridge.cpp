/*
 * Turns a fixed script into rewarded-ad events: LoadRewardedAd leads to AnswerLoad, ShowRewardedAd
 * to PlayShow. They share ready_, which a successful load raises and a show clears, so each show
 * needs a new load before an ad counts as ready again.
 */
#include "shell/sdk/ScriptedAdBridge.h"

#include "shell/sdk/AdManager.h"
#include "shell/sdk/VendorThreads.h"

namespace NimboSDK {

void ScriptedAdBridge::Init(const std::string& /*initParameters*/) {
    VendorThreads::Run(VendorThreads::ProfileDelay(), [] { AdManager::_onAdInited.Invoke(); });
}

void ScriptedAdBridge::LoadRewardedAd() {
    VendorThreads::Run(VendorThreads::ProfileDelay(), [self = shared_from_this()] { self->AnswerLoad(); });
}

void ScriptedAdBridge::AnswerLoad() {
    // With failuresBeforeLoad at 2, the first two loads made in turn answer "no fill" and the
    // third succeeds, as do those after it.
    if (loadsFailed_.load() < script_.failuresBeforeLoad) {
        loadsFailed_.fetch_add(1);
        AdManager::_onAdLoadedEvent.Invoke(false, "no fill");
        return;
    }
    // Set before the event, so a handler that asks for readiness or the network already sees the
    // ad.
    ready_.store(true);
    AdManager::_onAdLoadedEvent.Invoke(true, script_.network);
}

std::string ScriptedAdBridge::LoadedNetwork() { return ready_.load() ? script_.network : std::string(); }

std::string ScriptedAdBridge::ShowRewardedAd() {
    ready_.store(false);
    VendorThreads::Run(VendorThreads::ProfileDelay(), [self = shared_from_this()] { self->PlayShow(); });
    return {};
}

void ScriptedAdBridge::PlayShow() const {
    if (script_.showFails) {
        AdManager::_onAdShowFailedEvent.Invoke("the ad could not be shown");
        return;
    }
    AdManager::_onAdShowedEvent.Invoke();
    if (script_.rewards) AdManager::_onAdRewardEvent.Invoke("coin", 1);
    if (script_.clicks) AdManager::_onAdClickedEvent.Invoke();
    AdManager::_onAdClosedEvent.Invoke();
    AdManager::_onAdEarnedEvent.Invoke(script_.currency, script_.revenue, script_.network);
}

}  // namespace NimboSDK
