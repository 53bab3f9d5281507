#pragma once

#include <atomic>
#include <mutex>

#include "shell/sdk/SocialLoginSdk.h"

namespace NimboSDK {

// The social-login SDK on this machine: it answers from the device profile's socialLogin after the
// stand-ins' delay, working on a thread of its own and handing the callback to the main thread.
// A successful login is kept (as the SDK keeps its access token) until LogOut.
class SocialLoginStandIn final : public SocialLoginSdk {
public:
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback) override;
    bool IsLoggedIn() const override;
    bool IsInitialized() const override { return initialized_.load(); }
    std::optional<SocialAccessToken> CurrentAccessToken() const override;
    void LogOut() override;
    void Api(const std::string& path, const std::string& method, ResultCallback callback) override;

private:
    void SetToken(std::optional<SocialAccessToken> token);

    mutable std::mutex mutex_;
    std::optional<SocialAccessToken> token_;
    std::atomic<bool> initialized_{false};
};

}  // namespace NimboSDK
