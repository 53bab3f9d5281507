/*
 * Drives a social login through the SDK object the manager owns and turns its answers into
 * OnLogined reports. Login either reports the cached user from the saved preferences or starts an
 * SDK login, whose answer reaches HandleResult. With a token and a logged-in SDK, HandleResult
 * asks for the profile and leaves the reporting to RequestProfileResult; otherwise it reports at
 * once. The profile step saves name, email and picture before it reports, so a later cached login
 * can repeat them. The SDK callbacks capture the manager itself, so it must still exist when they
 * run.
 */
#include "shell/sdk/FacebookManager.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/sdk/BoolText.h"
#include "shell/sdk/SocialLoginStandIn.h"

namespace NimboSDK {

namespace {

using Engine::Debug;
using Engine::PlayerPrefs;

// A profile answer larger than this is not a profile; it is read as no profile at all.
constexpr std::size_t kMaxProfileBytes = 64 * 1024;

struct Profile {
    std::string name;
    std::string email;
    std::string picture;  // compact JSON of the "picture" value
};

// Gives an empty string for a missing member or one that is not a string, so a null email reads
// like no email. The caller must pass an object, as FindMember requires one.
std::string TextMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return {it->value.GetString(), it->value.GetStringLength()};
}

// "picture" when present and not empty (null, "", {} and [] count as empty).
std::string CompactMember(const rapidjson::Value& object, const char* key) {
    // The value is written back without whitespace, whatever its type: { "data": {} } becomes
    // {"data":{}}, and a string keeps its quotes. False and 0 do not count as empty and come out
    // as text.
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return {};
    const rapidjson::Value& value = it->value;
    if ((value.IsString() && value.GetStringLength() == 0) || (value.IsObject() && value.ObjectEmpty()) ||
        (value.IsArray() && value.Empty()))
        return {};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

// The profile as a JSON object; anything else (or malformed text) gives empty fields.
Profile ParseProfile(const std::string& text) {
    Profile profile;
    // Exactly 65536 bytes are still parsed; one byte more gives the empty profile.
    if (text.size() > kMaxProfileBytes) return profile;
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap instead of recursing, so deeply nested text
    // cannot exhaust the call stack while it is parsed.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) return profile;
    profile.name = TextMember(document, "name");
    profile.email = TextMember(document, "email");
    profile.picture = CompactMember(document, "picture");
    return profile;
}

// The order of the tests decides the text: an error wins over a cancellation, and both win over an
// empty response. The raw response goes in as a format argument, so the braces of its JSON are not
// taken for placeholders.
std::string LoginMessage(const SocialLoginResult& result) {
    if (result.Error) return "Login Error - Check log for details\nError Response:\n" + *result.Error;
    if (result.Cancelled) return "Login Cancelled - Check log for details";
    if (result.RawResult.empty()) return "Login Empty Response";
    const std::string userId = result.AccessToken ? result.AccessToken->UserId : std::string();
    return fmt::format("Login Success Response='{}' UserId='{}'", result.RawResult, userId);
}

}  // namespace

FacebookManager::FacebookManager() : FacebookManager(std::make_unique<SocialLoginStandIn>()) {}

FacebookManager::FacebookManager(std::unique_ptr<SocialLoginSdk> sdk) : sdk_(std::move(sdk)) {}

void FacebookManager::Init() {
    sdk_->Init([this] { OnFbInitComplete(); }, [this](bool shown) { OnHideUnity(shown); });
}

// With request set, the SDK is asked even when a user is already logged in. Without it, a cached
// login is answered from the preferences and the current token, with no profile request.
void FacebookManager::Login(bool request) {
    if (request || !isLogined()) {
        sdk_->LogInWithReadPermissions({"public_profile", "email"},
                                       [this](const SocialLoginResult* result) { HandleResult(result); });
        return;
    }
    Debug::Log("Login cached status");
    auto report = TokenReport("Login cached status");
    report->Name = GetSavedName();
    report->Email = GetSavedEmail();
    report->Picture = GetSavedPicture();
    Raise(std::move(report));
}

// A token without a user id counts as logged out, so Login then asks the SDK again.
bool FacebookManager::isLogined() const {
    const auto token = sdk_->CurrentAccessToken();
    return token && !token->UserId.empty();
}

// Blanks the saved profile along with the SDK's login, so the getters stop returning the former
// user's data. No OnLogined report is raised here.
void FacebookManager::Logout() {
    sdk_->LogOut();
    PlayerPrefs::SetString(kNameKey, "");
    PlayerPrefs::SetString(kEmailKey, "");
    PlayerPrefs::SetString(kPictureKey, "");
}

std::string FacebookManager::GetSavedName() { return PlayerPrefs::GetString(kNameKey); }
std::string FacebookManager::GetSavedEmail() { return PlayerPrefs::GetString(kEmailKey); }
std::string FacebookManager::GetSavedPicture() { return PlayerPrefs::GetString(kPictureKey); }

void FacebookManager::SaveName(const std::string& name) {
    Debug::Log("facebook save name " + name);
    PlayerPrefs::SetString(kNameKey, name);
}

void FacebookManager::SaveEmail(const std::string& email) {
    Debug::Log("facebook save email " + email);
    PlayerPrefs::SetString(kEmailKey, email);
}

void FacebookManager::SavePicture(const std::string& picture) {
    Debug::Log("facebook save picture " + picture);
    PlayerPrefs::SetString(kPictureKey, picture);
}

void FacebookManager::HandleResult(const SocialLoginResult* result) {
    // Null has to be handled first, since LoginMessage and the tests below dereference the result.
    if (result == nullptr) {
        Debug::Log("Login Null Response");
        auto report = std::make_shared<LoginEventArgs>();
        report->Log = "Login Null Response";
        Raise(std::move(report));
        return;
    }
    const std::string message = LoginMessage(*result);
    Debug::Log(message);
    if (sdk_->IsLoggedIn() && result->AccessToken) {
        // The report waits for the profile answer; raising one here as well would give two for a
        // single login.
        sdk_->Api(kProfilePath, "GET", [this](const SocialLoginResult* profile) { RequestProfileResult(profile); });
        return;
    }
    // Reached without a token or when the SDK does not say it is logged in. Result follows the
    // token alone.
    auto report = std::make_shared<LoginEventArgs>();
    report->Result = result->AccessToken.has_value();
    report->Log = message;
    report->RawResult = result->RawResult;
    Raise(std::move(report));
}

void FacebookManager::RequestProfileResult(const SocialLoginResult* result) {
    Debug::Log("Request profile result");
    if (result == nullptr) return CallbackWithErrorLog("Profile Null Response");
    if (result->Error)
        return CallbackWithErrorLog("Profile Error - Check log for details\nError Response:\n" + *result->Error);
    if (result->Cancelled) return CallbackWithErrorLog("Profile Cancelled - Check log for details");

    // An empty answer becomes an empty object, so it takes the success path: the login stands,
    // with blank profile fields.
    const std::string text = result->RawResult.empty() ? "{}" : result->RawResult;
    const std::string message = result->RawResult.empty()
                                    ? std::string("Profile Empty Response")
                                    : fmt::format("Profile Success Response='{}'", result->RawResult);
    Debug::Log(message);
    const Profile profile = ParseProfile(text);
    // Blank fields are saved too, which overwrites an earlier user's values instead of leaving
    // them beside the new login.
    SaveName(profile.name);
    SaveEmail(profile.email);
    SavePicture(profile.picture);
    // The token is read now, not carried over from the login answer. Result is true even if the
    // profile text could not be parsed, as the login itself succeeded.
    auto report = TokenReport(message);
    report->RawResult = text;
    report->Name = profile.name;
    report->Email = profile.email;
    report->Picture = profile.picture;
    Raise(std::move(report));
}

void FacebookManager::OnFbInitComplete() {
    Debug::Log(fmt::format("OnInitCompleteCalled IsLoggedIn='{}' IsInitialized='{}'", BoolText(sdk_->IsLoggedIn()),
                           BoolText(sdk_->IsInitialized())));
}

void FacebookManager::OnHideUnity(bool isGameShown) { Debug::Log(fmt::format("Is game shown: {}", BoolText(isGameShown))); }

// Sets nothing but Log in the report; the other fields keep their defaults.
void FacebookManager::CallbackWithErrorLog(const std::string& log) {
    Debug::Log(log);
    auto report = std::make_shared<LoginEventArgs>();
    report->Log = log;
    Raise(std::move(report));
}

void FacebookManager::Raise(std::shared_ptr<LoginEventArgs> report) { OnLogined.Invoke(this, std::move(report)); }

std::shared_ptr<LoginEventArgs> FacebookManager::TokenReport(const std::string& log) const {
    auto report = std::make_shared<LoginEventArgs>();
    report->Result = true;
    // Without a current token the user id and token stay at their defaults, while Result is still
    // true.
    if (const auto token = sdk_->CurrentAccessToken()) {
        report->UserId = token->UserId;
        report->AccessToken = token->TokenString;
    }
    report->Log = log;
    return report;
}

}  // namespace NimboSDK
