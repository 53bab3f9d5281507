#pragma once

#include <functional>
#include <string>
#include <vector>

namespace NimboSDK {

// What the support SDK is told about the player.
struct SupportUserConfig {
    std::string userId;
    std::string userName;
    std::string userTags;
    std::string customData;
};

// The customer-support SDK as AiHelpManager uses it. Its callbacks may arrive on any thread.
class SupportSdk {
public:
    using InitCallback = std::function<void(bool isSuccess, const std::string& message)>;
    using CountCallback = std::function<void(int count)>;

    virtual ~SupportSdk() = default;
    virtual void Init(const std::string& appKey, const std::string& domain, const std::string& appId,
                      const std::string& language, InitCallback onInitialized) = 0;
    virtual void UpdateLanguage(const std::string& language) = 0;
    virtual void UpdateUserInfo(const SupportUserConfig& config) = 0;
    virtual void StartUnreadMessageFetch(CountCallback callback) = 0;
    virtual void Show(const std::string& entranceId, const std::string& welcomeMessage) = 0;
};

}  // namespace NimboSDK
