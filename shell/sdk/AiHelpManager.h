#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shell/sdk/HelpMessageEventArgs.h"
#include "shell/sdk/SdkEvent.h"
#include "shell/sdk/SdkSingleton.h"
#include "shell/sdk/SupportSdk.h"

namespace NimboSDK {

// Customer support: starts the support SDK, opens its FAQ screen, follows the language and the
// player, and reports the unread-message count (OnMessageCountArrived, on the SDK's thread).
class AiHelpManager : public SdkSingleton<AiHelpManager> {
public:
    // The support account, from the manifest's meta-data (settings of the build, not code).
    static constexpr const char* kAppKeyMeta = "aihelp.appKey";
    static constexpr const char* kDomainMeta = "aihelp.domain";
    static constexpr const char* kAppIdMeta = "aihelp.appId";
    static constexpr const char* kDefaultEntrance = "E001";
    static constexpr const char* kWelcome = "Welcome to Coralune Customer Support Center!";

    static inline std::string AiHelpAppKey;
    static inline std::string AiHelpDomain;
    static inline std::string AiHelpAppId;

    // The localization model's current language by member name ("EN_US"); until the localization
    // side installs it, English.
    using LanguageSource = std::function<std::string()>;
    static void SetLanguageSource(LanguageSource source);

    // "EN_US" → "en", "ZH_TW" → "zh_TW", any other member name in lower case ("KO" → "ko").
    static std::string LangConvert(std::string_view language);

    explicit AiHelpManager(std::unique_ptr<SupportSdk> sdk);

    void Init();
    void UpdateLang(const std::string& lang);
    void UpdateUserInfo(const std::string& uid, const std::string& userName, const std::string& tags,
                        const std::string& customData);
    void ShowFAQ(const std::string& entranceId);

    // The SDK's answers, on its threads.
    void OnAIHelpInitializedCallback(bool isSuccess, const std::string& message);
    void OnMessageCountArrivedCallback(int count);

    int GetMessageCount() const { return messageCount.load(); }

    SdkEvent<HelpMessageEventArgs> OnMessageCountArrived;
    // Written by the SDK's thread, read by the scripts.
    std::atomic<int> messageCount{0};
    bool isInited = false;

private:
    friend class SdkSingleton<AiHelpManager>;
    AiHelpManager();

    static void SendNetEvent(const std::string& action);
    static void ReadAccount();

    std::unique_ptr<SupportSdk> sdk_;
};

}  // namespace NimboSDK
