#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What this Linux machine says about itself: /proc and /sys read once per question. The parsers
// take the files' text so that other machines' answers can be checked without those machines.
class HardwareProbe {
public:
    // "model name" (x86), else "Hardware" or "Processor" (ARM), else "Unknown".
    static std::string ProcessorType();
    static int ProcessorCount();
    // MHz: the highest frequency cpufreq reports, else "cpu MHz" of /proc/cpuinfo, else 0.
    static int ProcessorFrequency();
    // MB of MemTotal, 0 when /proc/meminfo cannot be read.
    static int SystemMemorySize();
    // 0..1 of the first power supply of type Battery; nothing when there is none.
    static std::optional<float> BatteryLevel();

    static std::string ParseProcessorType(std::string_view cpuinfo);
    static int ParseCpuMHz(std::string_view cpuinfo);
    static int ParseMemTotalMB(std::string_view meminfo);
};

}  // namespace Engine
