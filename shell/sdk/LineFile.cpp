/*
 * Appends lines under a mutex that also guards warned_. The file is opened anew for each line, so
 * writing can resume after an earlier failure.
 */
#include "shell/sdk/LineFile.h"

#include <fstream>

#include "engine/core/Debug.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/JavaValue.h"

void LineFile::Append(const std::string& line) {
    const std::lock_guard lock(mutex_);
    std::string problem;
    try {
        std::ofstream out(AndroidHost::dataFolder() / fileName_, std::ios::app | std::ios::binary);
        out << line << '\n';
        // Flushing first makes a failed buffered write show in the stream state tested next.
        out.flush();
        if (out) return;
        problem = "it cannot be written";
    } catch (const AndroidBridge::JavaException& e) {
        problem = e.what();
    }
    // A later success does not reset warned_, so each LineFile warns at most once.
    if (warned_) return;
    warned_ = true;
    Engine::Debug::LogWarning("[Vendor] " + fileName_ + ": lines are dropped: " + problem);
}
