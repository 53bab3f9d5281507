#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/sdk/AdCloseEventArgs.h"
#include "shell/sdk/AdEarnedEventArgs.h"
#include "shell/sdk/AdReadyEventArgs.h"
#include "shell/sdk/ConcurrentEvent.h"
#include "shell/sdk/IAdClientBridge.h"
#include "shell/sdk/KeptManager.h"
#include "shell/sdk/RVShowStatus.h"
#include "shell/sdk/SdkEvent.h"

namespace NimboSDK {

// Rewarded ads: keeps an ad loaded (reloading after a failed load with a back-off of 2, 4, 8 ...
// 64 seconds), tracks how far the showing ad got, and reports ready, closed and earned.
//
// The bridge reports through the static entry points on its SDK's threads. The handlers there
// only hand their work to the main thread: ReloadAdAction, retryAttempt and adReward are read on
// the main thread, so they are written there too, and the events are raised there, in the order
// the SDK reported.
class AdManager final : public KeptManager<AdManager> {
    VANTLE_TYPE(AdManager, "NimboSDK.AdManager")

public:
    static constexpr const char* kObjectName = "AdManagerGo";
    // The ad network's rewarded-ad unit, a setting of the build.
    static constexpr const char* kAdUnitId = "rewarded-main";
    static constexpr int kMaxBackoffExponent = 6;

    // Also lists LoadRewardedAd as invokable by name (the delayed reload).
    static void Register();

    static inline ConcurrentEvent<> _onAdInited;
    static inline ConcurrentEvent<bool, std::string> _onAdLoadedEvent;
    static inline ConcurrentEvent<> _onAdShowedEvent;
    static inline ConcurrentEvent<std::string, int> _onAdRewardEvent;
    static inline ConcurrentEvent<> _onAdClickedEvent;
    static inline ConcurrentEvent<std::string> _onAdShowFailedEvent;
    static inline ConcurrentEvent<> _onAdClosedEvent;
    static inline ConcurrentEvent<std::string, double, std::string> _onAdEarnedEvent;

    // With the bridge of the build (or the profile's stand-in network).
    void Init();
    void Init(std::shared_ptr<IAdClientBridge> bridge);

    bool IsRVReady();
    bool ShowRV();
    std::string GetLoadedNetwork();
    void LoadRewardedAd();

    void Update() override;
    void OnDestroy() override;

    SdkEvent<AdReadyEventArgs> OnAdReady;
    SdkEvent<AdCloseEventArgs> OnAdClose;
    SdkEvent<AdEarnedEventArgs> OnAdEarned;
    std::function<void()> ReloadAdAction;
    int retryAttempt = 0;
    RVShowStatus adReward = RVShowStatus::Init;
    std::shared_ptr<IAdClientBridge> adClientBridge;
    std::string adUnitId = kAdUnitId;

private:
    void Subscribe();
    // Runs `work` on the manager on the main thread, unless the manager is gone by then.
    static void OnMainThread(Engine::Ref<AdManager> manager, std::function<void(AdManager&)> work);

    void HandleInited();
    void HandleLoaded(bool result, const std::string& message);
    void HandleShowed();
    void HandleReward(const std::string& type, int count);
    void HandleClicked();
    void HandleShowFailed(const std::string& message);
    void HandleClosed();
    void HandleEarned(const std::string& currency, double revenue, const std::string& network);
    void RaiseClose(int reward, std::string message);

    // Tells this manager's handlers on the entry points apart, to take them off again.
    std::shared_ptr<const Engine::HandlerIdentity> handlerIdentity_;
};

}  // namespace NimboSDK
