#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"

namespace vantle::test {

// One entry of an archive written for a test, hostile ones included.
struct ZipFixtureEntry {
    std::string name;
    std::string data;
    std::optional<std::uint32_t> unixMode;  // S_IFLNK | 0777 makes a link whose target is data
    bool stored = false;                    // not compressed, so the data lies in the file as is
};

// Writes an archive with exactly these entries, names as given.
void WriteZip(const std::filesystem::path& archive, const std::vector<ZipFixtureEntry>& entries);

struct ZipEntryFacts {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::int64_t mtime = 0;
    std::uint16_t method = 0;
    std::string data;
};

// What libzip reads back from an archive, in archive order.
std::vector<ZipEntryFacts> ReadZip(const std::filesystem::path& archive);


// Every path below folder, relative, sorted.
std::vector<std::string> ListTree(const std::filesystem::path& folder);

}  // namespace vantle::test
