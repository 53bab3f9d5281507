// A downloaded bundle file: the input is the whole archive, read for its entry "a" as the content
// system reads any entry.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/bundles/BundleArchive.h"
#include "fuzz/FuzzOutcome.h"

namespace {

std::filesystem::path BundlePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vantle-fuzz-" + std::to_string(getpid()) + ".bundle");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = BundlePath();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        (void)Engine::BundleArchive::ReadEntry(path, "a", Engine::BundleArchive::EntryLimit(size));
        Fuzz::FuzzOutcome::Accepted();
    } catch (const std::runtime_error&) {
        Fuzz::FuzzOutcome::Refused();
    }
    std::filesystem::remove(path);
    return 0;
}
