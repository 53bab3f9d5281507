#pragma once

#include <memory>

#include "shell/sdk/IAdClientBridge.h"

namespace NimboSDK {

// The ad bridge of this build: no network, so no ad ever loads and nothing is ever reported.
class AdClientBridge final : public IAdClientBridge {
public:
    // This bridge; the stand-in network when the device profile scripts one (rewardedAd).
    static std::shared_ptr<IAdClientBridge> createInstance();

    void Init(const std::string& /*initParameters*/) override {}
    void LoadRewardedAd() override {}
    std::string LoadedNetwork() override { return {}; }
    std::string ShowRewardedAd() override { return {}; }
    bool IsRewardedAdReady() override { return false; }
};

}  // namespace NimboSDK
