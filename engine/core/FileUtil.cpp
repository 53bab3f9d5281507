/*
 * Reads and writes whole files through POSIX descriptors. An atomic write fills and syncs a temp
 * file, renames it over the target and then syncs the folder. The steps report failure through a
 * bool and an optional error text built from errno.
 */
#include "engine/core/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

// Reads errno, so it must be called right after the failing step, before another system call can
// change it.
std::string Describe(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

// Returns false so callers can report and leave in one statement; error may be null.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Writes and syncs the temp file; on failure it has been removed again.
bool WriteTemp(const std::filesystem::path& temp, std::string_view bytes, std::string* error) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Describe("cannot create", temp));
    std::string problem;
    if (!WriteAll(fd, bytes)) {
        problem = Describe("cannot write", temp);
    } else if (::fsync(fd) != 0) {
        problem = Describe("cannot sync", temp);
    }
    // The descriptor is closed on failure too, but a close error is reported only if no earlier
    // step failed.
    if (::close(fd) != 0 && problem.empty()) problem = Describe("cannot close", temp);
    if (problem.empty()) return true;
    ::unlink(temp.c_str());
    return Fail(error, std::move(problem));
}

// Makes the rename itself survive a power loss. Best effort: the new content is already in
// place, so a folder that cannot be synced is not a failed write.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // Interrupted before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A zero count sets no errno; giving up with EIO keeps the loop from spinning and gives
        // callers an error to describe.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // If 4 of 10 bytes went out, the next pass writes the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    std::filesystem::path temp = path;
    // The temp file sits next to the target because rename cannot cross file systems.
    temp += ".tmp";
    if (!WriteTemp(temp, bytes, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // The text is built before unlink, which may overwrite errno.
        const std::string problem = Describe("cannot replace", path);
        ::unlink(temp.c_str());
        return Fail(error, problem);
    }
    SyncFolder(path);
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    char buffer[16384];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // n is 0 after the end of the file and negative after a failed read; partial content is then
    // discarded.
    if (n < 0) return std::nullopt;
    return content;
}

}  // namespace Engine
