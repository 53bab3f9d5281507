#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What this machine says of itself, for the stand-in Android host. Thread-safe; failures of the
// system calls throw std::system_error naming what was asked.
class MachineFacts {
public:
    struct Locale {
        std::string language;  // "fr"
        std::string country;   // "CA"; empty when the locale names none
    };
    struct DiskSpace {
        std::int64_t available = 0;  // bytes an unprivileged process may still write
        std::int64_t total = 0;
    };

    // The kernel release ("6.1.0-18-amd64").
    static std::string OsRelease();
    // Resident memory of this process, in bytes.
    static std::int64_t ResidentMemoryBytes();
    // Of the file system that holds folder.
    static DiskSpace DiskSpaceOf(const std::filesystem::path& folder);
    // The bytes of the regular files below folder (symbolic links are not followed); 0 when the
    // folder does not exist. Files that vanish during the walk are skipped.
    static std::int64_t FolderSize(const std::filesystem::path& folder);
    // The locale of LC_ALL, LC_MESSAGES or LANG, the first that is set; "C", "POSIX" and none mean English.
    static Locale EnvironmentLocale();
    // "fr_CA.UTF-8@euro" -> {"fr", "CA"}.
    static Locale ParseLocale(std::string_view name);
};
