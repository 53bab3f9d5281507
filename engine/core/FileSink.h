#pragma once

#include <filesystem>
#include <mutex>

#include "engine/core/LogSink.h"

namespace Engine {

// Appends log lines to a file, creating its folders. Each line goes to the kernel in one write,
// so a crash loses nothing already logged and lines from several threads never interleave.
class FileSink : public LogSink {
  public:
    // Throws Engine::Exception when the folder or the file cannot be created.
    explicit FileSink(std::filesystem::path path);
    ~FileSink() override;

    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Write(LogType type, std::string_view message, std::string_view stackTrace) override;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::mutex mutex_;
};

}  // namespace Engine
