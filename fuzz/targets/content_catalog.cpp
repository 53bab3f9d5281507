// A downloaded content catalog. Only the catalog's own error may come out: anything else escapes
// and counts as a crash.
#include <cstdint>
#include <string_view>

#include "engine/bundles/ContentCatalog.h"
#include "fuzz/FuzzOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto catalog = Engine::ContentCatalog::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)catalog.ToJson();
        Fuzz::FuzzOutcome::Accepted();
    } catch (const Engine::CatalogFormatError&) {
        Fuzz::FuzzOutcome::Refused();
    }
    return 0;
}
