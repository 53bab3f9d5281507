/*
 * Opens a log file for appending, creating its folder when needed, and holds the descriptor until
 * destruction. Lines are formatted outside the lock and written under it.
 */
#include "engine/core/FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Exception.h"
#include "engine/core/FileUtil.h"

namespace Engine {

namespace {

int OpenForAppend(const std::filesystem::path& path) {
    std::error_code error;
    // A bare file name has no parent folder to create, and error then stays clear for the check
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) throw Exception("cannot create the log folder of " + path.string() + ": " + error.message());
    // O_APPEND continues an existing log and places each write at the current end of the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw Exception("cannot open the log file " + path.string() + ": " + std::strerror(errno));
    return fd;
}

}  // namespace

// path_ must be declared before fd_, because opening reads the member after the parameter was
// moved from.
FileSink::FileSink(std::filesystem::path path) : path_(std::move(path)), fd_(OpenForAppend(path_)) {}

FileSink::~FileSink() {
    ::close(fd_);
}

void FileSink::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    const std::string text = FormatLine(type, message, stackTrace);
    const std::lock_guard lock(mutex_);
    // A full disk cannot be reported through the log itself: the rest of the line is dropped.
    WriteAll(fd_, text);
}

}  // namespace Engine
