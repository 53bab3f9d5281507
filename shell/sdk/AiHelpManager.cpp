/*
 * Runs the support SDK from account and language through to the unread count. Init reads the
 * account from the host's platform class, converts the current language and starts the SDK, whose
 * answer moves to the main thread before isInited changes. UpdateUserInfo hands the player over
 * first and then starts the unread fetch; a count is stored and raised as an event on the thread
 * that delivers it. The language source and the account strings are static, so they belong to no
 * single manager.
 */
#include "shell/sdk/AiHelpManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/sdk/CurrentActivity.h"
#include "shell/sdk/JavaClass.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"
#include "shell/sdk/SupportStandIn.h"

namespace NimboSDK {

namespace {

// A function-local static is built on the first call, so a source can be installed even while
// other static objects are still being set up.
AiHelpManager::LanguageSource& Source() {
    static AiHelpManager::LanguageSource source;
    return source;
}

std::string CurrentLanguage() {
    const auto& source = Source();
    return source ? source() : std::string("EN_US");
}

std::string MetaValue(const char* key) {
    const AndroidBridge::JavaClass platform(PlatformInterfaceAndroid::kHostClass);
    return platform.CallStatic<std::string>("getMetaValue", CurrentActivity(), std::string(key));
}

}  // namespace

void AiHelpManager::SetLanguageSource(LanguageSource source) { Source() = std::move(source); }

std::string AiHelpManager::LangConvert(std::string_view language) {
    if (language == "EN_US") return "en";
    if (language == "ZH_TW") return "zh_TW";
    std::string lower(language);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

AiHelpManager::AiHelpManager() : AiHelpManager(std::make_unique<SupportStandIn>()) {}

AiHelpManager::AiHelpManager(std::unique_ptr<SupportSdk> sdk) : sdk_(std::move(sdk)) {}

void AiHelpManager::Init() {
    SendNetEvent("ai_init");
    ReadAccount();
    sdk_->Init(AiHelpAppKey, AiHelpDomain, AiHelpAppId, LangConvert(CurrentLanguage()),
               [this](bool isSuccess, const std::string& message) { OnAIHelpInitializedCallback(isSuccess, message); });
}

// A missing value stays empty: the SDK then refuses to start and says so in its init answer.
void AiHelpManager::ReadAccount() {
    // The three reads share one try: if the domain read throws, the key just read stays and the
    // app id keeps its earlier value. Init starts the SDK either way.
    try {
        AiHelpAppKey = MetaValue(kAppKeyMeta);
        AiHelpDomain = MetaValue(kDomainMeta);
        AiHelpAppId = MetaValue(kAppIdMeta);
    } catch (const AndroidBridge::JavaException& e) {
        Engine::Debug::LogWarning(std::string("AIHelp: the support account cannot be read: ") + e.what());
    }
}

void AiHelpManager::UpdateLang(const std::string& lang) { sdk_->UpdateLanguage(LangConvert(lang)); }

void AiHelpManager::UpdateUserInfo(const std::string& uid, const std::string& userName, const std::string& tags,
                                   const std::string& customData) {
    sdk_->UpdateUserInfo({uid, userName, tags, customData});
    sdk_->StartUnreadMessageFetch([this](int count) { OnMessageCountArrivedCallback(count); });
}

void AiHelpManager::ShowFAQ(const std::string& entranceId) {
    // An empty id opens the default entrance, "E001".
    sdk_->Show(entranceId.empty() ? std::string(kDefaultEntrance) : entranceId, kWelcome);
}

// The error monitor is main-thread only: the answer is handed over before it is looked at.
void AiHelpManager::OnAIHelpInitializedCallback(bool isSuccess, const std::string& message) {
    Engine::MainThreadQueue::Post([this, isSuccess, message] {
        isInited = isSuccess;
        Engine::Debug::Log("AIHelp init message: " + message);
        SendNetEvent("ai_suc");
    });
}

void AiHelpManager::OnMessageCountArrivedCallback(int count) {
    Engine::Debug::Log("AIHelp Message Count Arrived : " + std::to_string(count));
    // Stored before the event is raised, so a handler that calls GetMessageCount already sees this
    // count.
    messageCount.store(count);
    auto report = std::make_shared<HelpMessageEventArgs>();
    report->Count = count;
    OnMessageCountArrived.Invoke(this, std::move(report));
}

void AiHelpManager::SendNetEvent(const std::string& action) {
    // Without an error monitor the event is dropped, not queued.
    if (!ErrorMonitorLink::exists()) return;
    const int reachability = static_cast<int>(Engine::Application::internetReachability());
    // The reachability goes out as its enum number: a value of 2 is sent as "net2".
    ErrorMonitorLink::Send("net", action, "", "net" + std::to_string(reachability));
}

}  // namespace NimboSDK
