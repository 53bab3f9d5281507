#pragma once

#include <string>

namespace NimboSDK {

// A rewarded-ad network. A concrete bridge reports through AdManager's static entry points, on
// any thread: inited once, one loaded call per load, and per show: showed, optionally reward and
// clicked, then closed or show-failed, and earned whenever revenue is reported.
class IAdClientBridge {
public:
    virtual ~IAdClientBridge() = default;
    virtual void Init(const std::string& initParameters) = 0;
    virtual void LoadRewardedAd() = 0;
    virtual std::string LoadedNetwork() = 0;
    virtual std::string ShowRewardedAd() = 0;
    virtual bool IsRewardedAdReady() = 0;
};

}  // namespace NimboSDK
