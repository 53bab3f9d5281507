/*
 * Passes analytics and crash-report calls to the SDK object once the dependency check has
 * succeeded. Check starts that test, its answer is posted to the main thread, and OnDependencies
 * then sets the shared ready flag that the other calls look at. Events, properties and messages
 * that come earlier are dropped, not queued; only the user id is kept.
 */
#include "shell/sdk/FirebaseManager.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/sdk/PlatformInterface.h"

namespace NimboSDK {

FirebaseManager::FirebaseManager() {
    // The writer captures the two shared pointers, not the manager, and tests the flag for each
    // message.
    CrashReportLog::Install([sdk = sdk_, ready = appReady_](const std::string& message) {
        if (ready->load()) sdk->CrashLog(message);
    });
}

FirebaseManager::~FirebaseManager() { CrashReportLog::Install(nullptr); }

// The answer comes on the SDK's thread; the app and the kept user id are the main thread's.
void FirebaseManager::Check() {
    sdk_->CheckAndFixDependencies([this](const std::string& status) {
        Engine::MainThreadQueue::Post([this, status] { OnDependencies(status); });
    });
}

void FirebaseManager::OnDependencies(const std::string& status) {
    if (status != FirebaseStandIn::kAvailable) {
        Engine::Debug::LogError(fmt::format("Could not resolve all Firebase dependencies: {}", status));
        return;
    }
    // The flag must be set before the kept id is sent, or SetUserId would merely store it again.
    appReady_->store(true);
    if (!_uid.empty()) SetUserId(_uid);
}

void FirebaseManager::SetUserId(const std::string& uid) {
    if (!firebaseApp()) {
        // A later id replaces an earlier one, so the last one set before the check succeeds is
        // sent.
        _uid = uid;
        return;
    }
    sdk_->AnalyticsSetUserId(uid);
    sdk_->CrashSetUserId(uid);
}

void FirebaseManager::SetUserEmail(const std::string& email) { PlatformInterface::Instance().SetFirebaseEmail(email); }

void FirebaseManager::SetUserProperty(const std::string& key, const std::string& value) {
    if (firebaseApp()) sdk_->AnalyticsSetUserProperty(key, value);
}

// Level 5 becomes the event text "level_up level=5".
void FirebaseManager::LogLevelUpEvent(int newLevel) { LogEvent(kLevelUpEvent, kLevelParameter, newLevel); }

void FirebaseManager::LogEvent(const std::string& evt, const std::string& parameterName, int parameterValue) {
    if (firebaseApp()) sdk_->AnalyticsLogEvent(fmt::format("{} {}={}", evt, parameterName, parameterValue));
}

void FirebaseManager::LogEvent(const std::string& evt) {
    if (firebaseApp()) sdk_->AnalyticsLogEvent(evt);
}

void FirebaseManager::CrashlyticsLog(const std::string& message) {
    if (firebaseApp()) sdk_->CrashLog(message);
}

void FirebaseManager::CrashlyticsSetKeyValue(const std::string& key, const std::string& value) {
    if (firebaseApp()) sdk_->CrashSetCustomKey(key, value);
}

}  // namespace NimboSDK
