// A package's settings.json.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzOutcome.h"
#include "shell/startup/PackageSettings.h"

// Parses the input as settings text and counts a SettingsError as a refusal; an unrelated
// exception leaves the function and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        PackageSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "settings.json");
        Fuzz::FuzzOutcome::Accepted();
    } catch (const SettingsError&) {
        Fuzz::FuzzOutcome::Refused();
    }
    return 0;
}
