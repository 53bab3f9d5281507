#pragma once

#include <atomic>
#include <memory>

#include "shell/sdk/IAdClientBridge.h"
#include "shell/sdk/VendorProfile.h"

namespace NimboSDK {

// A stand-in ad network played from the device profile: each call answers through AdManager's
// entry points from a thread of its own, after the stand-ins' delay. Loads fail until the
// script's failures are used up; a show plays the script's states in the network's order.
class ScriptedAdBridge final : public IAdClientBridge, public std::enable_shared_from_this<ScriptedAdBridge> {
public:
    explicit ScriptedAdBridge(RewardedAdScript script) : script_(std::move(script)) {}

    void Init(const std::string& initParameters) override;
    void LoadRewardedAd() override;
    std::string LoadedNetwork() override;
    std::string ShowRewardedAd() override;
    bool IsRewardedAdReady() override { return ready_.load(); }

private:
    void PlayShow() const;
    void AnswerLoad();

    const RewardedAdScript script_;
    std::atomic<int> loadsFailed_{0};
    std::atomic<bool> ready_{false};
};

}  // namespace NimboSDK
