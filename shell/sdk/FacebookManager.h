#pragma once

#include <memory>
#include <string>

#include "shell/sdk/LoginEventArgs.h"
#include "shell/sdk/SdkEvent.h"
#include "shell/sdk/SdkSingleton.h"
#include "shell/sdk/SocialLoginSdk.h"

namespace NimboSDK {

// Social login: log in (or report the cached login), ask the profile, keep name, e-mail and
// picture in the stored preferences. Every outcome ends in one OnLogined report; nothing is thrown
// to the scripts. Main thread (the SDK calls back there).
class FacebookManager : public SdkSingleton<FacebookManager> {
public:
    static constexpr const char* kNameKey = "facebook_name";
    static constexpr const char* kEmailKey = "facebook_email";
    static constexpr const char* kPictureKey = "facebook_picture";
    static constexpr const char* kProfilePath = "/me?fields=name,email,picture";

    explicit FacebookManager(std::unique_ptr<SocialLoginSdk> sdk);

    void Init();
    void Login(bool request = false);
    bool isLogined() const;
    void Logout();

    static std::string GetSavedName();
    static std::string GetSavedEmail();
    static std::string GetSavedPicture();
    static void SaveName(const std::string& name);
    static void SaveEmail(const std::string& email);
    static void SavePicture(const std::string& picture);

    void HandleResult(const SocialLoginResult* result);
    void RequestProfileResult(const SocialLoginResult* result);
    void OnFbInitComplete();
    void OnHideUnity(bool isGameShown);
    void CallbackWithErrorLog(const std::string& log);

    SdkEvent<LoginEventArgs> OnLogined;

private:
    friend class SdkSingleton<FacebookManager>;
    FacebookManager();

    void Raise(std::shared_ptr<LoginEventArgs> report);
    // The report of a logged-in user, with the current access token's user id and token.
    std::shared_ptr<LoginEventArgs> TokenReport(const std::string& log) const;

    std::unique_ptr<SocialLoginSdk> sdk_;
};

}  // namespace NimboSDK
