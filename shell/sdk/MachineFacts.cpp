/*
 * Reads facts about the running system from uname, /proc, statvfs, the directory tree and the
 * environment, and turns them into plain values. Nothing is cached, so each call reflects the
 * state at that moment. System call failures become std::system_error through one helper, while
 * locale parsing cannot fail this way and falls back to English.
 */
#include "shell/sdk/MachineFacts.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

[[noreturn]] void ThrowSystemError(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

std::string MachineFacts::OsRelease() {
    utsname info{};
    if (uname(&info) != 0) ThrowSystemError(errno, "uname");
    return info.release;
}

std::int64_t MachineFacts::ResidentMemoryBytes() {
    // statm: size resident shared text lib data dt, in pages.
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    // A stream does not report a dependable errno, so a failed open or parse is given the fixed
    // code EIO.
    if (!(statm >> size >> resident)) ThrowSystemError(EIO, "reading /proc/self/statm");
    // The kernel counts in pages: 2500 resident pages of 4096 bytes give 10,240,000 bytes.
    return resident * sysconf(_SC_PAGESIZE);
}

MachineFacts::DiskSpace MachineFacts::DiskSpaceOf(const std::filesystem::path& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) ThrowSystemError(errno, "statvfs " + folder.string());
    // POSIX expresses f_blocks and f_bavail in units of f_frsize, not f_bsize. With a unit of
    // 4096, 1,000,000 blocks make 4,096,000,000 bytes. Widening before the multiplication keeps
    // the product in 64 bits.
    const auto unit = static_cast<std::int64_t>(info.f_frsize);
    return {static_cast<std::int64_t>(info.f_bavail) * unit, static_cast<std::int64_t>(info.f_blocks) * unit};
}

std::int64_t MachineFacts::FolderSize(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path that is not a directory, or whose status cannot be read, also counts as 0 instead of
    // throwing.
    if (!fs::is_directory(folder, ec)) return 0;
    std::int64_t total = 0;
    for (auto it =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // is_regular_file follows links, so a link to a file would pass it; the is_symlink test
        // keeps such targets out of the sum.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const std::uintmax_t size = it->file_size(entryError);
        // A separate error code per entry means that one unreadable file is left out without
        // ending the walk, which only ec controls.
        if (!entryError) total += static_cast<std::int64_t>(size);
    }
    // When the walk itself stops because something disappeared, the sum so far is returned; other
    // walk errors are thrown.
    if (ec && ec != std::errc::no_such_file_or_directory)
        ThrowSystemError(ec.value(), "walking " + folder.string());
    return total;
}

MachineFacts::Locale MachineFacts::EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset: with LC_ALL empty, LC_MESSAGES unset
        // and LANG "de_DE.UTF-8", the result is {"de", "DE"}.
        if (value && *value) return ParseLocale(value);
    }
    return ParseLocale("C");
}

MachineFacts::Locale MachineFacts::ParseLocale(std::string_view name) {
    // The encoding and modifier are cut off first, so "C.UTF-8" is reduced to "C" and recognised
    // as English below. Without "." or "@" the position is npos and substr keeps the whole name.
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    const std::size_t separator = base.find_first_of("_-");
    const std::string_view language = base.substr(0, separator);
    if (language.empty() || language == "C" || language == "POSIX") return {"en", ""};
    const std::string_view country = separator == std::string_view::npos ? "" : base.substr(separator + 1);
    return {std::string(language), std::string(country)};
}
