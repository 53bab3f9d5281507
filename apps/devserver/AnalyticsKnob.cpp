/*
 * Holds one setting, guarded by a mutex, that makes POSTs wait or be answered with a chosen
 * status. Parse turns text parameters into a checked Setting, Set stores it, and Apply uses it up
 * one POST at a time.
 */
#include "apps/devserver/AnalyticsKnob.h"

#include <charconv>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace DevServer {

namespace {

constexpr double kMaxDelaySeconds = 60;

template <typename T>
T Number(const std::multimap<std::string, std::string>& params, const char* name, T fallback) {
    const auto found = params.find(name);
    if (found == params.end()) return fallback;
    const std::string& text = found->second;
    T value{};
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "5x" stops at the x and is refused, as is an empty value.
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size())
        throw std::invalid_argument(std::string("analytics knob: ") + name + " is not a number");
    return value;
}

}  // namespace

void AnalyticsKnob::Set(Setting setting) {
    std::lock_guard lock(mutex_);
    setting_ = setting;
}

AnalyticsKnob::Setting AnalyticsKnob::current() const {
    std::lock_guard lock(mutex_);
    return setting_;
}

int AnalyticsKnob::Apply() {
    Setting now;
    {
        std::lock_guard lock(mutex_);
        if (setting_.times == 0) return 0;
        now = setting_;
        // With times 2, the first call leaves 1 and the second reaches 0 and restores the
        // defaults; `now` still holds the old status for that second POST. A negative count is
        // never lowered.
        if (setting_.times > 0 && --setting_.times == 0) setting_ = Setting{};
    }
    // Sleeps after the lock is released, so Set and other POSTs do not wait for the delay.
    if (now.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(now.delaySeconds));
    return now.status;
}

AnalyticsKnob::Setting AnalyticsKnob::Parse(const std::multimap<std::string, std::string>& params) {
    Setting setting;
    setting.status = Number(params, "status", 0);
    setting.delaySeconds = Number(params, "delay", 0.0);
    setting.times = Number(params, "times", -1);
    if (setting.status != 0 && (setting.status < 100 || setting.status > 599))
        throw std::invalid_argument("analytics knob: status must be 0 or 100..599");
    if (setting.delaySeconds < 0 || setting.delaySeconds > kMaxDelaySeconds)
        throw std::invalid_argument("analytics knob: delay must be 0..60 seconds");
    if (setting.times < -1) throw std::invalid_argument("analytics knob: times must be -1 or more");
    return setting;
}

}  // namespace DevServer
