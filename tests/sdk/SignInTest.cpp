/*
 * Checks that each sign-in path ends in one LoginEventArgs report with the right fields. Most
 * social tests give FacebookManager a fake SDK that answers inside the call, so their reports can
 * be read as soon as Login() returns. The remaining tests go through the shared instances and the
 * device profile, where answers come later from vendor threads and must be waited for. The Google
 * tests also cover a host plugin that is absent and one that is handed a wrong listener.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "shell/sdk/FacebookManager.h"
#include "shell/sdk/GoogleLoginClientHost.h"
#include "shell/sdk/JavaClass.h"
#include "shell/sdk/JavaRuntime.h"
#include "shell/sdk/VendorThreads.h"
#include "shell/sdk/LoginClient.h"
#include "tests/sdk/SdkFixture.h"

// Both sign-in paths: social login with its profile and stored preferences, Google sign-in
// through the host plugin or without it.
namespace {

using namespace NimboSDK;
using testing::HasSubstr;

// A social-login SDK that answers at once, from what the test put in, counting what it is asked.
class FakeSocialSdk final : public SocialLoginSdk {
public:
    void Init(std::function<void()> done, std::function<void(bool)>) override { done(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultCallback callback) override {
        ++logins;
        asked = permissions;
        // The token is stored before the callback runs, so IsLoggedIn() and CurrentAccessToken()
        // already agree with the answer while the manager handles it. A result without a token
        // leaves the earlier one in place.
        if (login && login->AccessToken) token = login->AccessToken;
        // An unset login becomes a null pointer, which is how a test produces the "no response"
        // case. The pointer refers to the member itself, so it is good only until the test assigns
        // another result.
        callback(login ? &*login : nullptr);
    }
    bool IsLoggedIn() const override { return token.has_value(); }
    bool IsInitialized() const override { return true; }
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return token; }
    void LogOut() override { token.reset(); }
    // Answers from profile in the same way as a login does, null included, and keeps the path so
    // that a test can check which fields were asked for.
    void Api(const std::string& path, const std::string&, ResultCallback callback) override {
        ++requests;
        requestedPath = path;
        callback(profile ? &*profile : nullptr);
    }

    std::optional<SocialLoginResult> login;
    std::optional<SocialLoginResult> profile;
    // The signed-in state of the fake. A login sets it, LogOut() clears it, and a test may set it
    // directly to begin with a player who is already signed in.
    std::optional<SocialAccessToken> token;
    std::vector<std::string> asked;
    std::string requestedPath;
    int logins = 0;
    int requests = 0;
};

class SignInTest : public vantle::test::SdkFixture {
protected:
    SignInTest() {
        auto sdk = std::make_unique<FakeSocialSdk>();
        // The raw pointer is taken before the move, because the manager owns the fake afterwards.
        // It stays valid as long as facebook_ lives.
        sdk_ = sdk.get();
        facebook_ = std::make_unique<FacebookManager>(std::move(sdk));
        // Subscribed here, ahead of any login, because the fake answers inside Login() and a later
        // subscriber would miss the report.
        facebook_->OnLogined.Add([this](const void*, std::shared_ptr<LoginEventArgs> r) { reports_.push_back(r); });
    }

    // A login answer with both raw text and a token. A default-built result has neither and is
    // reported as an empty response.
    static SocialLoginResult Success() {
        SocialLoginResult result;
        result.RawResult = R"({"ok":true})";
        result.AccessToken = SocialAccessToken{"u42", "tok"};
        return result;
    }

    FakeSocialSdk* sdk_;
    std::unique_ptr<FacebookManager> facebook_;
    std::vector<std::shared_ptr<LoginEventArgs>> reports_;
};

TEST_F(SignInTest, LoginAsksTheProfileAndStoresIt) {
    sdk_->login = Success();
    SocialLoginResult profile;
    // The email is left out on purpose, and the picture is an object, which the report carries as
    // its JSON text instead of picking out the url.
    profile.RawResult = R"({"name":"Ana","picture":{"data":{"url":"p.png"}}})";
    sdk_->profile = profile;
    facebook_->Login();
    EXPECT_THAT(sdk_->asked, testing::ElementsAre("public_profile", "email"));
    EXPECT_EQ(sdk_->requestedPath, "/me?fields=name,email,picture");
    ASSERT_EQ(reports_.size(), 1u);
    const LoginEventArgs& r = *reports_[0];
    EXPECT_TRUE(r.Result);
    EXPECT_EQ(r.UserId, "u42");
    EXPECT_EQ(r.AccessToken, "tok");
    EXPECT_EQ(r.Name, "Ana");
    EXPECT_EQ(r.Email, "");  // no "email" in the answer
    EXPECT_EQ(r.Picture, R"({"data":{"url":"p.png"}})");
    EXPECT_EQ(r.Log, "Profile Success Response='" + profile.RawResult + "'");
    // The same values must also reach the stored preferences, which the cached report of a later
    // login is built from.
    EXPECT_EQ(FacebookManager::GetSavedName(), "Ana");
    EXPECT_EQ(FacebookManager::GetSavedEmail(), "");
    EXPECT_TRUE(Logged("facebook save email "));
}

TEST_F(SignInTest, ALoggedInPlayerGetsTheCachedReportWithoutAskingTheService) {
    // Puts the player in the signed-in state without a login, so both counters of the fake still
    // stand at 0.
    sdk_->token = SocialAccessToken{"u42", "tok"};
    FacebookManager::SaveName("Ana");
    FacebookManager::SaveEmail("ana@example.com");
    FacebookManager::SavePicture("{}");
    // The report is put together from the current token (u42) and the saved name, email and
    // picture, and it says so in its Log.
    facebook_->Login(false);
    EXPECT_EQ(sdk_->logins, 0);
    EXPECT_EQ(sdk_->requests, 0);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(reports_[0]->Result);
    EXPECT_EQ(reports_[0]->UserId, "u42");
    EXPECT_EQ(reports_[0]->Email, "ana@example.com");
    EXPECT_EQ(reports_[0]->Log, "Login cached status");
    facebook_->Login(true);  // asked for: the service is contacted even so
    EXPECT_EQ(sdk_->logins, 1);
}

// Every failure ends in one report with Result false and the reason.
TEST_F(SignInTest, FailuresReportTheirReason) {
    struct Case {
        std::optional<SocialLoginResult> login;
        std::string log;
    };
    SocialLoginResult error;
    error.Error = "boom";
    SocialLoginResult cancelled;
    cancelled.Cancelled = true;
    // One row for each way a login can end without success: no result, an error whose text is
    // appended after the fixed lines, a cancel, and a result with nothing in it.
    const std::vector<Case> cases = {
        {std::nullopt, "Login Null Response"},
        {error, "Login Error - Check log for details\nError Response:\nboom"},
        {cancelled, "Login Cancelled - Check log for details"},
        {SocialLoginResult{}, "Login Empty Response"},
    };
    for (const Case& c : cases) {
        // Reports pile up in the fixture, so they are cleared before each login to make the size
        // check mean "exactly one for this case".
        reports_.clear();
        sdk_->login = c.login;
        // Passing true forces the request, so a cached status can never answer in place of the
        // prepared result.
        facebook_->Login(true);
        ASSERT_EQ(reports_.size(), 1u) << c.log;
        EXPECT_FALSE(reports_[0]->Result);
        EXPECT_EQ(reports_[0]->Log, c.log);
    }
    // Logged in, but the profile request fails.
    reports_.clear();
    // The same error object is used again, but now for the second request. The report starts with
    // "Profile Error" instead of "Login Error", and Result is false although the login itself went
    // through.
    sdk_->login = Success();
    sdk_->profile = error;
    facebook_->Login(true);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_FALSE(reports_[0]->Result);
    EXPECT_EQ(reports_[0]->Log, "Profile Error - Check log for details\nError Response:\nboom");
}

TEST_F(SignInTest, LogoutForgetsTheStoredProfile) {
    sdk_->token = SocialAccessToken{"u42", "tok"};
    FacebookManager::SaveName("Ana");
    // Logging out has two effects to check: the SDK's token goes, and so does the saved name,
    // which would otherwise show up for the next player.
    facebook_->Logout();
    EXPECT_FALSE(facebook_->isLogined());
    EXPECT_EQ(FacebookManager::GetSavedName(), "");
}

// The stand-in SDK of the player: answers from the profile on its own thread, through the main thread.
TEST_F(SignInTest, TheStandInSocialLoginAnswersFromTheProfile) {
    DeviceProfile profile = QuickProfile();
    profile.vendors.socialLogin = {"success", "fb1", "t1", "", R"({"name":"Kai","email":"k@x"})"};
    // Applied before the shared manager is asked for. "fb1" then comes back as the user id and
    // "Kai" from the JSON text.
    UseProfile(profile);
    FacebookManager* facebook = FacebookManager::Instance();
    std::vector<std::shared_ptr<LoginEventArgs>> got;
    facebook->OnLogined.Add([&](const void*, std::shared_ptr<LoginEventArgs> r) { got.push_back(r); });
    facebook->Login();
    // Login() returns before the answer, which needs the main thread to run, so the test keeps
    // stepping until the report is in instead of trusting a single step.
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0]->Name, "Kai");
    EXPECT_EQ(got[0]->UserId, "fb1");
    EXPECT_TRUE(facebook->isLogined());
}

TEST_F(SignInTest, GoogleSignInAnswersThroughThePluginsListenerOnItsThread) {
    DeviceProfile profile = QuickProfile();
    profile.vendors.googleSignIn = {true, "g7", "Lee", "lee@x", "welcome"};
    UseProfile(profile);
    std::vector<std::shared_ptr<LoginEventArgs>> got;
    // Atomic because the handler writes it on the plugin's thread. The plain vector is read only
    // after WaitAll(), when that thread has finished.
    std::atomic<bool> offMain{false};
    LoginClient::Instance()->OnLogin.Add([&](const void*, std::shared_ptr<LoginEventArgs> r) {
        offMain = !Engine::MainThreadQueue::IsMainThread();
        got.push_back(r);
    });
    LoginClient::Instance()->Login("ignored");
    // No Step() is needed: the listener raises OnLogin straight on its own thread, so handlers
    // must not assume they run on the main one.
    VendorThreads::WaitAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(got[0]->Result);
    EXPECT_EQ(got[0]->UserId, "g7");
    EXPECT_EQ(got[0]->Name, "Lee");
    EXPECT_EQ(got[0]->Email, "lee@x");
    EXPECT_EQ(got[0]->Log, "welcome");
}

TEST_F(SignInTest, WithoutTheHostPluginLoginReportsNotSupportedAtOnce) {
    // Registering null takes the plugin class away, as on a host that does not have it.
    AndroidBridge::JavaRuntime::RegisterClass(GoogleLoginClientHost::kClass, nullptr);
    std::vector<std::shared_ptr<LoginEventArgs>> got;
    LoginClient::Instance()->OnLogin.Add([&](const void*, std::shared_ptr<LoginEventArgs> r) { got.push_back(r); });
    LoginClient::Instance()->Login("");
    // Checked without any waiting, since the refusal is reported inside Login() itself.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0]->Result);
    EXPECT_EQ(got[0]->UserId, "");
    EXPECT_EQ(got[0]->Log, "Not Support.");
    // There is nothing to sign out of without the plugin; the call must simply return without
    // throwing.
    LoginClient::Instance()->Logout();
}

TEST_F(SignInTest, ThePluginRefusesAListenerOfAnotherInterface) {
    const AndroidBridge::JavaClass plugin(GoogleLoginClientHost::kClass);
    const AndroidBridge::JavaClass player("com.vantle.engine.Player");
    auto activity = player.GetStatic<std::shared_ptr<AndroidBridge::JavaObject>>("currentActivity");
    try {
        // The activity is passed twice, the second time where the listener belongs. It is a real
        // Java object but does not implement the listener's interface, so the constructor must
        // throw.
        plugin.New(activity, activity);
        FAIL() << "accepted";
    } catch (const AndroidBridge::JavaException& e) {
        EXPECT_THAT(e.what(), HasSubstr("IllegalArgumentException"));
    }
}

}  // namespace
