#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <new>

#include "netlib/include/netlib.h"
#include "netlib/src/LogLine.h"

namespace netlib {

// Writes log lines "time<TAB>type<TAB>level<TAB>{json}" to the host's log callback, from any thread.
class Logger {
public:
    static Logger& Instance();

    void SetOutput(void* context, NetLibLogOutputFunc fn);
    bool SetMask(int32_t type, int32_t level);
    bool Enabled(NetLibLogType type, NetLibLogLevel level) const;
    void Write(NetLibLogType type, NetLibLogLevel level, LogLine& line);
    // True on a thread that is inside the host's log callback.
    static bool InOutput();

private:
    Logger();

    std::array<std::atomic<int32_t>, 4> minimum_;
    std::mutex output_mutex_;
    void* context_ = nullptr;
    NetLibLogOutputFunc fn_ = nullptr;
};

// Writes the line when its type and level pass the mask; `build` fills the line only then. A line
// that cannot be allocated is dropped: logging never fails the work it describes.
template <class Build>
void Log(NetLibLogType type, NetLibLogLevel level, std::string_view message, Build&& build) noexcept {
    Logger& logger = Logger::Instance();
    if (!logger.Enabled(type, level)) return;
    try {
        LogLine line(message);
        build(line);
        logger.Write(type, level, line);
    } catch (const std::bad_alloc&) {
    }
}

inline void Log(NetLibLogType type, NetLibLogLevel level, std::string_view message) {
    Log(type, level, message, [](LogLine&) {});
}

}  // namespace netlib
