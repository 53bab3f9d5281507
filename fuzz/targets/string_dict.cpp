// A stored key-value file.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzOutcome.h"
#include "shell/storage/StringDictFormat.h"

// Parses the input as key-value text and sums the lengths of the keys and values reported to the
// callback.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t version = 0;
    std::size_t bytes = 0;
    try {
        StringDictFormat::Parse(std::string_view(reinterpret_cast<const char*>(data), size), version,
                                [&](std::string_view key, std::string_view value) { bytes += key.size() + value.size(); });
        Fuzz::FuzzOutcome::Accepted();
    } catch (const StringDictFormat::Error&) {
        Fuzz::FuzzOutcome::Refused();
    }
    // The sum lives outside the try block, so entries reported before an error are checked here
    // too.
    return bytes > size ? 1 : 0;
}
