// A fault knob as the dev server's command line and control endpoint take it.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "apps/devserver/FaultSpec.h"
#include "fuzz/FuzzOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        DevServer::FaultSpec::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        Fuzz::FuzzOutcome::Accepted();
    } catch (const std::invalid_argument&) {
        Fuzz::FuzzOutcome::Refused();
    }
    return 0;
}
