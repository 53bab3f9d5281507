// The error monitor's stored batches and confirmed ids, read back from the preferences.
#include <cstdint>
#include <string>

#include "fuzz/FuzzOutcome.h"
#include "shell/diagnostics/SavedErrorLogStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto batches = SavedErrorLogStore::ParseBatches(text);
    const auto ids = SavedErrorLogStore::ParseConfirmedIds(text);
    if (batches.empty() && ids.empty()) {
        Fuzz::FuzzOutcome::Refused();
    } else {
        Fuzz::FuzzOutcome::Accepted();
    }
    return 0;
}
