#pragma once

#include <cstdint>
#include <string>

// Packs a folder into a zip archive and unpacks one into a folder, for the developers' remote
// Lua code. Unpacking treats the archive as outside input: an entry that would land outside the
// target (absolute path, "..", link, device) refuses the whole archive before anything is written,
// sizes are bounded, every entry's CRC-32 is checked, and the files go in place only when all of
// them unpacked (nothing half-written is left behind).
class ZipHelper {
public:
    static constexpr int kCompressionLevel = 6;
    static constexpr std::size_t kCopyBufferSize = 4096;
    static constexpr std::uint64_t kMaxEntries = 20000;
    static constexpr std::uint64_t kMaxUnpackedBytes = 512ull << 20;

    // Packs every file below source whose full path contains filter (all files when it is
    // empty), named by its path relative to source, stamped with the packing time, deflated at
    // kCompressionLevel. Throws std::runtime_error when a file cannot be read, no file is taken,
    // or the archive cannot be written.
    static void CreateZip(const std::string& source, const std::string& archive,
                          const std::string& filter = "");
    // Unpacks archive into target; an empty target is the archive's path without its extension
    // ("x/Lua.zip" -> "x/Lua/"). False, with the reason logged, when the archive is missing,
    // broken or refused.
    static bool UnZip(const std::string& archive, const std::string& target = "");
    // The same, with the reason in *error.
    static bool UnZip(const std::string& archive, const std::string& target, std::string* error);
};
