/*
 * Parses one fault line into a path prefix and a PathFault. The line is cut at its first '=', and
 * each comma-separated knob then sets its fields in the same fault, a repeated knob overwriting
 * the earlier value. Bad input throws std::invalid_argument, so the caller gets a complete spec or
 * none.
 */
#include "apps/devserver/FaultSpec.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace DevServer {

namespace {

constexpr double kMaxSeconds = 600;  // a knob must not hold a worker for ever

// The parts are views into text and live no longer than it does. Empty parts are kept, so "a,,b"
// gives three, and Apply refuses the empty knob.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

[[noreturn]] void Refuse(std::string_view knob, const char* why) {
    throw std::invalid_argument("fault knob \"" + std::string(knob) + "\": " + why);
}

long Count(std::string_view knob, std::string_view value, long min, long max) {
    long number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use, so "10x" is caught by the end check
    // and an overflow by ec.
    if (ec != std::errc() || end != value.data() + value.size() || number < min || number > max)
        Refuse(knob, "needs a whole number in range");
    return number;
}

double Seconds(std::string_view knob, std::string_view value) {
    double seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // from_chars also reads "inf" and "nan", and a NaN would pass both range comparisons.
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxSeconds)
        Refuse(knob, "needs seconds from 0 to 600");
    return seconds;
}

void Apply(std::string_view knob, PathFault& fault) {
    const std::vector<std::string_view> parts = Split(knob, ':');
    const std::string_view name = parts[0];
    const auto needs = [&](std::size_t values) {
        // Checked before a value is read, so parts[1] and parts[2] exist: "stall:100:2" splits
        // into three parts for needs(2).
        if (parts.size() != values + 1) Refuse(knob, "has the wrong number of values");
    };
    if (name == "status") {
        needs(1);
        fault.status = static_cast<int>(Count(knob, parts[1], 100, 599));
    } else if (name == "delay") {
        needs(1);
        fault.delaySeconds = Seconds(knob, parts[1]);
    } else if (name == "reset") {
        needs(0);
        fault.reset = true;
    } else if (name == "truncate") {
        needs(1);
        fault.truncateAfter = Count(knob, parts[1], 0, 1L << 40);
    } else if (name == "corrupt") {
        needs(0);
        fault.corrupt = true;
    } else if (name == "stall") {
        needs(2);
        fault.stallAfter = Count(knob, parts[1], 0, 1L << 40);
        fault.stallSeconds = Seconds(knob, parts[2]);
    } else if (name == "times") {
        needs(1);
        // The minimum is 1, so an unlimited fault comes only from leaving this knob out.
        fault.times = static_cast<int>(Count(knob, parts[1], 1, 1'000'000));
    } else {
        Refuse(knob, "is not a knob (status, delay, reset, truncate, corrupt, stall, times)");
    }
}

}  // namespace

FaultSpec FaultSpec::Parse(std::string_view text) {
    const std::size_t equals = text.find('=');
    // An '=' was found by the time text[0] is read, so the text is not empty.
    if (equals == std::string_view::npos || equals == 0 || text[0] != '/')
        throw std::invalid_argument("fault \"" + std::string(text) + "\": expected PREFIX=KNOB[,KNOB...]");
    FaultSpec spec;
    spec.prefix = std::string(text.substr(0, equals));
    if (ContentRoot::HasControlBytes(spec.prefix))
        throw std::invalid_argument("fault prefix holds a control byte");
    const std::string_view knobs = text.substr(equals + 1);
    if (knobs.empty()) throw std::invalid_argument("fault \"" + std::string(text) + "\": no knob");
    for (const std::string_view knob : Split(knobs, ',')) Apply(knob, spec.fault);
    return spec;
}

}  // namespace DevServer
