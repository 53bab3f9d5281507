#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether an entry of an archive from outside may be unpacked below a target folder: its name
// stays inside the folder, and it is a plain file or a folder (no link, no device).
class ZipEntryCheck {
public:
    static constexpr std::size_t kMaxNameLength = 1024;
    static constexpr std::size_t kMaxDepth = 64;

    // Empty when the entry may be unpacked; otherwise why it is refused. unixMode is the entry's
    // file mode when the archive was made on a Unix system.
    static std::string Refusal(std::string_view name, std::optional<std::uint32_t> unixMode);
};
