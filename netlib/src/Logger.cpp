/*
 * Formats log lines and hands them to the host's output function, one at a time under a mutex.
 * Enabled compares a level with the minimum for its type, using atomics so that a filtered line
 * costs no lock. Write does not repeat that test. A thread-local flag marks a thread that is
 * inside the output function.
 */
#include "netlib/src/Logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace netlib {
namespace {

// Both tables are indexed by enum value, so their order and the two counts must follow the enums.
constexpr const char* kTypeNames[] = {"Domain", "Channel", "Request", "State"};
constexpr const char* kLevelNames[] = {"Debug", "Info", "Warn", "Error", "Fatal"};
constexpr int32_t kTypeCount = 4;
constexpr int32_t kLevelCount = 5;

// A log callback that logs through netlib again would recurse: nested lines are dropped.
thread_local bool writing = false;

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

Logger& Logger::Instance() {
    static Logger* logger = new Logger;  // never destroyed: worker threads may log during exit
    return *logger;
}

Logger::Logger() {
    // Until SetMask is called, Debug lines are filtered out and Info and above pass.
    for (auto& minimum : minimum_) minimum.store(static_cast<int32_t>(NetLibLogLevel::Info));
}

bool Logger::InOutput() {
    return writing;
}

void Logger::SetOutput(void* context, NetLibLogOutputFunc fn) {
    std::lock_guard lock(output_mutex_);
    context_ = context;
    fn_ = fn;
}

bool Logger::SetMask(int32_t type, int32_t level) {
    if (type < 0 || type >= kTypeCount || level < 0 || level >= kLevelCount) return false;
    minimum_[static_cast<size_t>(type)].store(level, std::memory_order_relaxed);
    return true;
}

bool Logger::Enabled(NetLibLogType type, NetLibLogLevel level) const {
    const auto index = static_cast<size_t>(type);
    return static_cast<int32_t>(level) >= minimum_[index].load(std::memory_order_relaxed);
}

void Logger::Write(NetLibLogType type, NetLibLogLevel level, LogLine& line) {
    if (writing) return;
    std::string text = Timestamp();
    text += '\t';
    text += kTypeNames[static_cast<size_t>(type)];
    text += '\t';
    text += kLevelNames[static_cast<size_t>(level)];
    text += '\t';
    text += line.Finish();

    // Held during the host's call, so once SetOutput returns, the old function and context are no
    // longer in use. The time was taken before the lock, so lines from two threads can arrive
    // slightly out of order.
    std::lock_guard lock(output_mutex_);
    if (fn_ == nullptr) return;
    writing = true;
    fn_(context_, text.c_str(), static_cast<int32_t>(text.size()));
    writing = false;
}

}  // namespace netlib
