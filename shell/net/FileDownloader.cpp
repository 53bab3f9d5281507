/*
 * Streams a response body into a file and resumes by byte range after a broken attempt.
 * BeginRequest asks for the rest from DownloadBytes, StartResponse picks the file mode from the
 * status, DownloadBody writes, and FinishResponse closes the file. State decides whether ranges
 * are still used: a server that ignores or refuses one moves it to Disable by the end of the
 * response.
 */
#include "shell/net/FileDownloader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "shell/net/NetLibManager.h"

namespace NetLib {

void FileDownloader::Init(std::string_view path, std::uint64_t messageId, std::string_view url,
                          std::uint32_t timeout_ms, std::uint32_t retry) {
    HttpRequest::Init(messageId, url, "GET", timeout_ms, 1.0f, retry);
    Path = path;
    State = RangeState::Enable;
    // Needs Path set first. A file that does not exist is no error here, so a new download starts
    // from zero bytes either way.
    DeleteFile();
}

void FileDownloader::DeleteFile() {
    CloseFile();
    DownloadBytes = 0;
    std::error_code error;
    std::filesystem::remove(Path, error);
    if (error) throw std::system_error(error, "FileDownloader cannot delete " + Path);
}

void FileDownloader::BeginRequest() {
    if (State == RangeState::Enable) SetRange(DownloadBytes);
}

void FileDownloader::StartResponse() {
    CloseFile();
    // A 200 carries the whole file, so earlier bytes are deleted and counting restarts. A 206
    // carries only the requested part and is appended: with 1000 bytes on disk, writing goes on
    // behind them.
    if (Status == 200) {
        if (State == RangeState::Enable) State = RangeState::Unavailable;
        DeleteFile();
        OpenFile("wb");
    } else if (Status == 206) {
        OpenFile("ab");
    } else if (Status == 416) {
        State = RangeState::Error;
    }
}

void FileDownloader::DownloadBody(std::int32_t bytes) {
    while (bytes > 0) {
        const auto piece = std::min<std::int32_t>(bytes, static_cast<std::int32_t>(kCopyBytes));
        Reader.Read(data_, 0, piece);
        bytes -= piece;
        // Other statuses open no file; their body is still read from Reader but dropped, and
        // DownloadBytes stays unchanged.
        if (stream_ == nullptr) continue;
        if (std::fwrite(data_.data(), 1, static_cast<std::size_t>(piece), stream_) !=
            static_cast<std::size_t>(piece)) {
            // Saved first because closing the file can overwrite errno.
            const int error = errno;
            CloseFile();
            throw std::system_error(error, std::generic_category(), "FileDownloader cannot write " + Path);
        }
        DownloadBytes += piece;
    }
}

void FileDownloader::FinishResponse() {
    const bool open = stream_ != nullptr;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // every fwrite succeeded.
    if (open && !CloseFile()) {
        throw std::system_error(errno, std::generic_category(), "FileDownloader cannot write " + Path);
    }
    if (State == RangeState::Unavailable || State == RangeState::Error) State = RangeState::Disable;
}

bool FileDownloader::Recycle() {
    NetLibManager* manager = owner();
    if (manager == nullptr) return false;
    manager->ReleaseFileDownloader(this);
    return true;
}

void FileDownloader::OpenFile(const char* mode) {
    stream_ = std::fopen(Path.c_str(), mode);
    if (stream_ == nullptr) {
        throw std::system_error(errno, std::generic_category(), "FileDownloader cannot open " + Path);
    }
}

bool FileDownloader::CloseFile() {
    if (stream_ == nullptr) return true;
    const bool flushed = std::fclose(stream_) == 0;
    // Cleared even when fclose fails, as the stream may not be used or closed again.
    stream_ = nullptr;
    return flushed;
}

}  // namespace NetLib
