#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "shell/sdk/FirebaseStandIn.h"
#include "shell/sdk/SdkSingleton.h"

namespace NimboSDK {

// Crash reporting and analytics. Until the dependency check has succeeded there is no app:
// everything but Check, SetUserId (which keeps the id for later) and SetUserEmail does nothing.
// Creating the manager makes it the crash-report log's writer. Main thread, except CrashlyticsLog,
// which any thread may call.
class FirebaseManager : public SdkSingleton<FirebaseManager> {
public:
    static constexpr const char* kLevelUpEvent = "level_up";
    static constexpr const char* kLevelParameter = "level";

    ~FirebaseManager();

    void Check();
    void SetUserId(const std::string& uid);
    void SetUserEmail(const std::string& email);
    void SetUserProperty(const std::string& key, const std::string& value);
    void LogLevelUpEvent(int newLevel);
    void LogEvent(const std::string& evt, const std::string& parameterName, int parameterValue);
    void LogEvent(const std::string& evt);
    void CrashlyticsLog(const std::string& message);
    void CrashlyticsSetKeyValue(const std::string& key, const std::string& value);

    bool firebaseApp() const { return appReady_->load(); }

private:
    friend class SdkSingleton<FirebaseManager>;
    FirebaseManager();

    void OnDependencies(const std::string& status);

    // Shared with the crash-report log's writer, which may outlive the manager on another thread.
    std::shared_ptr<FirebaseStandIn> sdk_ = std::make_shared<FirebaseStandIn>();
    std::shared_ptr<std::atomic<bool>> appReady_ = std::make_shared<std::atomic<bool>>(false);
    std::string _uid;
};

}  // namespace NimboSDK
