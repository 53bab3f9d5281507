// The engine's one JSON reader, behind every JSON file and message the shell reads.
#include <cstdint>
#include <string_view>

#include "engine/core/JsonReader.h"
#include "fuzz/FuzzOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rapidjson::Document doc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Engine::JsonReader::Parse(doc, text)) {
        Fuzz::FuzzOutcome::Refused();
    } else {
        Fuzz::FuzzOutcome::Accepted();
    }
    return 0;
}
