#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace NimboSDK {

struct SocialAccessToken {
    std::string UserId;
    std::string TokenString;
};

// What the social-login SDK answers a login or a Graph API request with.
struct SocialLoginResult {
    std::optional<std::string> Error;
    bool Cancelled = false;
    std::string RawResult;
    std::optional<SocialAccessToken> AccessToken;  // login results only
};

// The social-login SDK as FacebookManager uses it. Callbacks arrive on the main thread (results
// are passed on to the scripts' stored preferences, which are main-thread only); a null result
// is the SDK answering with nothing.
class SocialLoginSdk {
public:
    using ResultCallback = std::function<void(const SocialLoginResult*)>;

    virtual ~SocialLoginSdk() = default;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
    virtual void LogOut() = 0;
    virtual void Api(const std::string& path, const std::string& method, ResultCallback callback) = 0;
};

}  // namespace NimboSDK
