#pragma once

#include <functional>
#include <string>

// Where lines for the crash reporter's log go. The platform bridge installs its writer when it
// starts; until then a line is dropped (the crash reporter is not there to keep it). The writer is
// called on the thread that writes.
class CrashReportLog {
public:
    using Writer = std::function<void(const std::string& message)>;

    // An empty function removes the writer.
    static void Install(Writer writer);
    static bool installed();
    static void Write(const std::string& message);
};
