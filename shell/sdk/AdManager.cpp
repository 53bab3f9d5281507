/*
 * Keeps a rewarded ad loaded and tells listeners how each one went. Init subscribes to the SDK
 * events and starts the bridge; the event handlers post to the main thread, where the Handle
 * methods record the show status, raise the manager's own events and ask for the next load. A
 * failed load is retried through ReloadAdAction, which Update turns into a delayed call. Init must
 * come before showing or loading, since those go straight to adClientBridge.
 */
#include "shell/sdk/AdManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/sdk/AdClientBridge.h"
#include "shell/sdk/BoolText.h"

namespace NimboSDK {

namespace {

using Engine::Debug;

// Handlers are the same when they belong to the same manager.
class OwnerIdentity final : public Engine::HandlerIdentity {
public:
    // The pointer serves only for comparison and is never dereferenced.
    explicit OwnerIdentity(const void* owner) : owner_(owner) {}
    bool Equals(const Engine::HandlerIdentity& other) const override {
        // An identity of another type gives null here and so compares as different.
        const auto* same = dynamic_cast<const OwnerIdentity*>(&other);
        return same && same->owner_ == owner_;
    }

private:
    const void* owner_;
};

// 2, 4, 8 ... 64 seconds after consecutive failed loads.
float BackoffSeconds(int retryAttempt) {
    // Capping the exponent also keeps the shift within range. Attempt 3 gives 1 << 3, or 8
    // seconds.
    return static_cast<float>(1 << std::min(AdManager::kMaxBackoffExponent, retryAttempt));
}

}  // namespace

// The delayed reload calls LoadRewardedAd by name.
void AdManager::Register() {
    // The name must match the string that HandleLoaded passes to Invoke.
    Engine::ComponentRegistry::Register<AdManager>().Invokable("LoadRewardedAd", &AdManager::LoadRewardedAd);
}

void AdManager::Init() { Init(AdClientBridge::createInstance()); }

void AdManager::Init(std::shared_ptr<IAdClientBridge> bridge) {
    adClientBridge = std::move(bridge);
    // Subscribing comes first so that an event raised while the bridge initialises still finds its
    // handler.
    Subscribe();
    adClientBridge->Init(adUnitId);
}

// The handlers run on the SDK's threads. They hold a checked handle to the manager, never touch
// the manager there, and post their work to the main thread.
void AdManager::Subscribe() {
    // All the handlers share this one identity, which lets OnDestroy remove this manager's
    // handlers and leave those of others.
    handlerIdentity_ = std::make_shared<OwnerIdentity>(this);
    const auto& id = handlerIdentity_;
    const Engine::Ref<AdManager> self(this);
    _onAdInited.Add([self] { OnMainThread(self, [](AdManager& m) { m.HandleInited(); }); }, id);
    _onAdLoadedEvent.Add(
        [self](bool result, std::string message) {
            // The arguments are captured by value because the work runs after the SDK's call has
            // returned.
            OnMainThread(self, [result, message](AdManager& m) { m.HandleLoaded(result, message); });
        },
        id);
    _onAdShowedEvent.Add([self] { OnMainThread(self, [](AdManager& m) { m.HandleShowed(); }); }, id);
    _onAdRewardEvent.Add(
        [self](std::string type, int count) {
            OnMainThread(self, [type, count](AdManager& m) { m.HandleReward(type, count); });
        },
        id);
    _onAdClickedEvent.Add([self] { OnMainThread(self, [](AdManager& m) { m.HandleClicked(); }); }, id);
    _onAdShowFailedEvent.Add(
        [self](std::string message) { OnMainThread(self, [message](AdManager& m) { m.HandleShowFailed(message); }); },
        id);
    _onAdClosedEvent.Add([self] { OnMainThread(self, [](AdManager& m) { m.HandleClosed(); }); }, id);
    _onAdEarnedEvent.Add(
        [self](std::string currency, double revenue, std::string network) {
            OnMainThread(self, [=](AdManager& m) { m.HandleEarned(currency, revenue, network); });
        },
        id);
}

void AdManager::OnMainThread(Engine::Ref<AdManager> manager, std::function<void(AdManager&)> work) {
    Engine::MainThreadQueue::Post([manager = std::move(manager), work = std::move(work)] {
        // The handle is checked when the work runs, not when it is posted, so an event for a
        // manager destroyed in between is dropped.
        if (AdManager* m = manager.get()) work(*m);
    });
}

bool AdManager::IsRVReady() { return adClientBridge->IsRewardedAdReady(); }

bool AdManager::ShowRV() {
    // Reset before the readiness test, so even a refused show does not leave the status of the
    // previous ad behind.
    adReward = RVShowStatus::Init;
    if (!IsRVReady()) return false;
    Debug::Log("[AdManager] ShowRV");
    CrashReportLog::Write("[AdManager] showAd: " + adClientBridge->LoadedNetwork());
    adClientBridge->ShowRewardedAd();
    return true;
}

std::string AdManager::GetLoadedNetwork() { return adClientBridge->LoadedNetwork(); }

void AdManager::LoadRewardedAd() { adClientBridge->LoadRewardedAd(); }

void AdManager::Update() {
    if (!ReloadAdAction) return;
    // The slot is emptied before the action runs, so a reload stored during the call waits for the
    // next frame instead of being wiped. A moved-from std::function has no specified content,
    // hence the explicit null.
    auto action = std::move(ReloadAdAction);
    ReloadAdAction = nullptr;
    action();
}

void AdManager::OnDestroy() {
    // No identity means Subscribe never ran, so there is nothing to remove.
    if (!handlerIdentity_) return;
    const Engine::HandlerIdentity& id = *handlerIdentity_;
    _onAdInited.Remove(id);
    _onAdLoadedEvent.Remove(id);
    _onAdShowedEvent.Remove(id);
    _onAdRewardEvent.Remove(id);
    _onAdClickedEvent.Remove(id);
    _onAdShowFailedEvent.Remove(id);
    _onAdClosedEvent.Remove(id);
    _onAdEarnedEvent.Remove(id);
}

void AdManager::HandleInited() {
    Debug::Log("[AdManager]_onAdInited");
    LoadRewardedAd();
}

void AdManager::HandleLoaded(bool result, const std::string& message) {
    Debug::Log(fmt::format("[AdManager]_onAdLoadedEvent: result = {}, message = {}", BoolText(result), message));
    auto report = std::make_shared<AdReadyEventArgs>();
    report->Ready = result;
    // Listeners hear of failed loads too, with Ready false.
    OnAdReady.Invoke(this, std::move(report));
    if (result) {
        // After a success the next failure starts again from the shortest delay.
        retryAttempt = 0;
        return;
    }
    // Counted before the delay is worked out, so the first failure is attempt 1 and waits 2
    // seconds.
    ++retryAttempt;
    const float delay = BackoffSeconds(retryAttempt);
    // A second failure before the next frame replaces this one.
    ReloadAdAction = [this, delay] { Invoke("LoadRewardedAd", delay); };
}

void AdManager::HandleShowed() {
    Debug::Log("[AdManager]_onAdShowedEvent");
    // Later events overwrite this status, and HandleClosed reports whatever it holds by then.
    adReward = RVShowStatus::Start;
}

void AdManager::HandleReward(const std::string& type, int count) {
    Debug::Log(fmt::format("[AdManager]_onAdRewardEvent: type = {}, count = {}", type, count));
    adReward = RVShowStatus::Reward;
}

void AdManager::HandleClicked() {
    Debug::Log("[AdManager]_onAdClickedEvent");
    adReward = RVShowStatus::Click;
}

void AdManager::HandleShowFailed(const std::string& message) {
    Debug::Log("[AdManager]_onAdShowFailedEvent: message=" + message);
    // The next load is requested before listeners are told, so their work does not hold it up.
    LoadRewardedAd();
    // The failure code is passed directly and adReward is left alone, so a failed show cannot
    // report a status kept from earlier events.
    RaiseClose(static_cast<int>(RVShowStatus::Failed_UnOpen), message);
}

void AdManager::HandleClosed() {
    Debug::Log("[AdManager]_onAdClosedEvent");
    LoadRewardedAd();
    // The message here is an empty string, not an unset optional, so listeners should not take a
    // present Message as a sign of failure.
    RaiseClose(static_cast<int>(adReward), "");
}

void AdManager::HandleEarned(const std::string& currency, double revenue, const std::string& network) {
    Debug::Log(fmt::format("[AdManager]_onAdEarnedEvent: currency={}, revenue{}", currency, revenue));
    // Only currency, revenue and network come with the event; country and data stay unset and ltv
    // stays 0.
    auto report = std::make_shared<AdEarnedEventArgs>();
    report->currency = currency;
    report->revenue = revenue;
    report->network = network;
    OnAdEarned.Invoke(this, std::move(report));
}

// Closed and failed shows both end here, so a listener tells them apart by Reward.
void AdManager::RaiseClose(int reward, std::string message) {
    auto report = std::make_shared<AdCloseEventArgs>();
    report->Reward = reward;
    report->Message = std::move(message);
    OnAdClose.Invoke(this, std::move(report));
}

}  // namespace NimboSDK
