// A device profile file of the stand-in Android host.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzOutcome.h"
#include "shell/sdk/DeviceProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        DeviceProfile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "device.json");
        Fuzz::FuzzOutcome::Accepted();
    } catch (const DeviceProfileError&) {
        Fuzz::FuzzOutcome::Refused();
    }
    return 0;
}
