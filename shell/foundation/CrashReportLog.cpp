/*
 * Keeps one process-wide writer behind a mutex. Install swaps it, while Write and installed() work
 * on a copy taken under the lock, so a replaced writer can still finish a call already under way.
 */
#include "shell/foundation/CrashReportLog.h"

#include <mutex>
#include <utility>

namespace {

struct Slot {
    std::mutex mutex;
    CrashReportLog::Writer writer;
};

Slot& TheSlot() {
    // Built on first use, so logging during static initialization finds it ready.
    static Slot slot;
    return slot;
}

CrashReportLog::Writer Current() {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    return slot.writer;
}

}  // namespace

void CrashReportLog::Install(Writer writer) {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    slot.writer = std::move(writer);
}

bool CrashReportLog::installed() {
    return static_cast<bool>(Current());
}

void CrashReportLog::Write(const std::string& message) {
    const Writer writer = Current();  // called outside the lock: a writer may log in turn
    if (writer) writer(message);
}
