#pragma once

#include <functional>
#include <string>

#include "shell/sdk/LineFile.h"

namespace NimboSDK {

// The crash-report and analytics SDK on this machine. The dependency check answers from the
// device profile's crashReport section on a thread of its own; crash-report lines, keys and the
// user id go to "crash-report.log" in the data folder, analytics to "analytics.log", one line
// each. Thread-safe.
class FirebaseStandIn {
public:
    static constexpr const char* kCrashFile = "crash-report.log";
    static constexpr const char* kAnalyticsFile = "analytics.log";
    static constexpr const char* kAvailable = "Available";

    void CheckAndFixDependencies(std::function<void(const std::string& status)> done);

    void CrashLog(const std::string& message) { crash_.Append("log " + message); }
    void CrashSetCustomKey(const std::string& key, const std::string& value) { crash_.Append("key " + key + "=" + value); }
    void CrashSetUserId(const std::string& uid) { crash_.Append("user " + uid); }

    void AnalyticsSetUserId(const std::string& uid) { analytics_.Append("user " + uid); }
    void AnalyticsSetUserProperty(const std::string& key, const std::string& value) {
        analytics_.Append("property " + key + "=" + value);
    }
    // "event NAME" or "event NAME PARAM=VALUE".
    void AnalyticsLogEvent(const std::string& line) { analytics_.Append("event " + line); }

private:
    LineFile crash_{kCrashFile};
    LineFile analytics_{kAnalyticsFile};
};

}  // namespace NimboSDK
