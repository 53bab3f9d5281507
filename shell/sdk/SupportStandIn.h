#pragma once

#include <mutex>
#include <string>

#include "shell/sdk/SupportSdk.h"

namespace NimboSDK {

// The support SDK on this machine: init and the unread count answer from the device profile's
// support section, each from a thread of its own after the stand-ins' delay; the support screen
// is a log line ("[AIHelp] ...") naming the entrance and the language.
class SupportStandIn final : public SupportSdk {
public:
    void Init(const std::string& appKey, const std::string& domain, const std::string& appId,
              const std::string& language, InitCallback onInitialized) override;
    void UpdateLanguage(const std::string& language) override;
    void UpdateUserInfo(const SupportUserConfig& config) override;
    void StartUnreadMessageFetch(CountCallback callback) override;
    void Show(const std::string& entranceId, const std::string& welcomeMessage) override;

private:
    std::string Language() const;

    mutable std::mutex mutex_;
    std::string language_;
};

}  // namespace NimboSDK
