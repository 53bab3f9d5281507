/*
 * Plays the social-login SDK from the device profile. A login or Api call copies its scripted
 * answer from the profile at once, Answer works out the result on a vendor thread after a delay,
 * and the callback runs from the main-thread queue. The login state is token_: a successful login
 * sets it, LogOut clears it, and IsLoggedIn and Api depend on it. Vendor threads and callers both
 * touch it, hence mutex_.
 */
#include "shell/sdk/SocialLoginStandIn.h"

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/VendorThreads.h"

namespace NimboSDK {

namespace {

// Works on a vendor thread, answers on the main thread.
void Answer(std::function<SocialLoginResult()> work, SocialLoginSdk::ResultCallback callback) {
    VendorThreads::Run(VendorThreads::ProfileDelay(), [work = std::move(work), callback = std::move(callback)] {
        // Held by shared pointer so the result survives until the posted job runs. The callback
        // gets a raw pointer that is good only during the call, and it must copy what it wants to
        // keep.
        auto result = std::make_shared<SocialLoginResult>(work());
        Engine::MainThreadQueue::Post([result, callback] { callback(result.get()); });
    });
}

// Only the exact words "error" and "cancel" are told apart; any other outcome, an empty one
// included, counts as a successful login. An error without text is reported as "login failed".
SocialLoginResult LoginResultOf(const SocialLoginAnswer& answer) {
    SocialLoginResult result;
    if (answer.outcome == "error") {
        result.Error = answer.error.empty() ? std::string("login failed") : answer.error;
    } else if (answer.outcome == "cancel") {
        result.Cancelled = true;
        result.RawResult = R"({"cancelled":true})";
    } else {
        result.AccessToken = SocialAccessToken{answer.userId, answer.token};
        result.RawResult = R"({"access_token":")" + answer.token + R"(","user_id":")" + answer.userId + R"("})";
    }
    return result;
}

}  // namespace

void SocialLoginStandIn::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) {
    VendorThreads::Run(VendorThreads::ProfileDelay(), [this, onInitComplete = std::move(onInitComplete)] {
        // Set before the completion is posted, so the flag is already true when onInitComplete
        // runs.
        initialized_.store(true);
        Engine::MainThreadQueue::Post(onInitComplete);
    });
}

void SocialLoginStandIn::LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                                  ResultCallback callback) {
    const SocialLoginAnswer answer = AndroidHost::profile()->vendors.socialLogin;
    Answer(
        [this, answer] {
            // The token is stored before the result is posted, so a callback that goes on to call
            // Api is already logged in. An error or a cancel leaves an earlier token in place.
            SocialLoginResult result = LoginResultOf(answer);
            if (result.AccessToken) SetToken(result.AccessToken);
            return result;
        },
        std::move(callback));
}

bool SocialLoginStandIn::IsLoggedIn() const { return CurrentAccessToken().has_value(); }

std::optional<SocialAccessToken> SocialLoginStandIn::CurrentAccessToken() const {
    const std::lock_guard lock(mutex_);
    return token_;
}

void SocialLoginStandIn::LogOut() { SetToken(std::nullopt); }

// The one request the shell makes is the profile: answered while logged in, else an error.
void SocialLoginStandIn::Api(const std::string& path, const std::string& /*method*/, ResultCallback callback) {
    const std::string profile = AndroidHost::profile()->vendors.socialLogin.profile;
    Answer(
        [this, path, profile] {
            // The login is checked when the delayed work runs and not when Api is called, so
            // logging out in between turns the answer into an error.
            SocialLoginResult result;
            if (!IsLoggedIn()) {
                result.Error = "An active access token must be used to query " + path;
            } else {
                result.RawResult = profile;
            }
            return result;
        },
        std::move(callback));
}

void SocialLoginStandIn::SetToken(std::optional<SocialAccessToken> token) {
    const std::lock_guard lock(mutex_);
    token_ = std::move(token);
}

}  // namespace NimboSDK
