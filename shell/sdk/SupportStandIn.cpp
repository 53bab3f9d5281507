/*
 * Answers the support SDK's calls on this machine: the two that take a callback reply from the
 * device profile on a VendorThreads thread, while Show and UpdateUserInfo become log lines. The
 * tasks hold a copy of the answer and the callback but not this object. The language is the one
 * state kept between calls, set by Init and UpdateLanguage and read by Show.
 */
#include "shell/sdk/SupportStandIn.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/VendorThreads.h"

namespace NimboSDK {

void SupportStandIn::Init(const std::string& /*appKey*/, const std::string& domain, const std::string& /*appId*/,
                          const std::string& language, InitCallback onInitialized) {
    // Stored before the answer is scheduled, so a Show made from the callback already names this
    // language.
    UpdateLanguage(language);
    const SupportAnswer answer = AndroidHost::profile()->vendors.support;
    Engine::Debug::Log(fmt::format("[AIHelp] starting for {} in {}", domain, language));
    VendorThreads::Run(VendorThreads::ProfileDelay(), [answer, onInitialized = std::move(onInitialized)] {
        onInitialized(answer.initSuccess, answer.initMessage);
    });
}

void SupportStandIn::UpdateLanguage(const std::string& language) {
    const std::lock_guard lock(mutex_);
    language_ = language;
}

void SupportStandIn::UpdateUserInfo(const SupportUserConfig& config) {
    Engine::Debug::Log(fmt::format("[AIHelp] user {} ({})", config.userId, config.userName));
}

// One answer per start: the count the profile gives.
void SupportStandIn::StartUnreadMessageFetch(CountCallback callback) {
    const int count = AndroidHost::profile()->vendors.support.unreadCount;
    VendorThreads::Run(VendorThreads::ProfileDelay(), [count, callback = std::move(callback)] { callback(count); });
}

void SupportStandIn::Show(const std::string& entranceId, const std::string& welcomeMessage) {
    Engine::Debug::Log(fmt::format("[AIHelp] support screen: entrance {}, language {}, \"{}\"", entranceId, Language(),
                                   welcomeMessage));
}

// Returns a copy made under the lock, so an UpdateLanguage on another thread cannot change the
// string while Show formats it.
std::string SupportStandIn::Language() const {
    const std::lock_guard lock(mutex_);
    return language_;
}

}  // namespace NimboSDK
