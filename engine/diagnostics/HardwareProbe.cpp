/*
 * Answers questions about the hardware by reading kernel text files and pulling single values out
 * of them. The public getters fetch the text and hand it to the parsers, which look up a field by
 * name and turn its value into a string or number. A file that cannot be read counts as empty
 * text, so a failed read and a missing field end in the same fallback. Nothing is cached, so every
 * call reads the system again.
 */
#include "engine/diagnostics/HardwareProbe.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/FileUtil.h"

namespace Engine {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The value of the first "name : value" line whose name is `name`.
std::optional<std::string_view> FieldOf(std::string_view text, std::string_view name) {
    // Each pass cuts one line off the front of the text; a last line without a newline empties it
    // and ends the loop. Only the first colon splits a line, so a value may contain colons itself.
    // The result points into the caller's text and must not outlive it.
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == name) {
            return Trim(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

// Parsing stops at the first character that is not part of the number, so "16384256 kB" gives
// 16384256. Text that does not start with a number gives 0; leading blanks would too, hence the
// trimming beforehand.
double LeadingNumber(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} ? value : 0;
}

std::string FileText(const std::filesystem::path& path) {
    return std::string(Trim(ReadFile(path).value_or("")));
}

}  // namespace

std::string HardwareProbe::ParseProcessorType(std::string_view cpuinfo) {
    for (const char* name : {"model name", "Hardware", "Processor"}) {
        // An empty value counts as missing, so the next name is tried.
        if (auto value = FieldOf(cpuinfo, name); value && !value->empty()) return std::string(*value);
    }
    return "Unknown";
}

int HardwareProbe::ParseCpuMHz(std::string_view cpuinfo) {
    const auto value = FieldOf(cpuinfo, "cpu MHz");
    return value ? static_cast<int>(std::lround(LeadingNumber(*value))) : 0;
}

int HardwareProbe::ParseMemTotalMB(std::string_view meminfo) {
    const auto value = FieldOf(meminfo, "MemTotal");
    // The field is in kB and the fraction is dropped: 16384256 / 1024 = 16000.25 becomes 16000.
    return value ? static_cast<int>(LeadingNumber(*value) / 1024.0) : 0;
}

std::string HardwareProbe::ProcessorType() {
    return ParseProcessorType(ReadFile("/proc/cpuinfo").value_or(""));
}

int HardwareProbe::ProcessorCount() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

int HardwareProbe::ProcessorFrequency() {
    const std::string khz = FileText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // cpufreq reports kHz, so 3600000 becomes 3600; 0 means unreadable and leads to the fallback.
    if (const double value = LeadingNumber(khz); value > 0) return static_cast<int>(std::lround(value / 1000.0));
    return ParseCpuMHz(ReadFile("/proc/cpuinfo").value_or(""));
}

int HardwareProbe::SystemMemorySize() {
    return ParseMemTotalMB(ReadFile("/proc/meminfo").value_or(""));
}

std::optional<float> HardwareProbe::BatteryLevel() {
    std::error_code ec;
    // With the error code passed, a directory that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", ec)) {
        if (FileText(supply.path() / "type") != "Battery") continue;
        const std::string capacity = FileText(supply.path() / "capacity");
        if (capacity.empty()) continue;
        return static_cast<float>(LeadingNumber(capacity) / 100.0);
    }
    return std::nullopt;
}

}  // namespace Engine
