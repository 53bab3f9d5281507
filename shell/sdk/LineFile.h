#pragma once

#include <filesystem>
#include <mutex>
#include <string>

// A text file in the host's data folder that lines are appended to, from any thread. Without a data
// folder (or when the file cannot be opened) a line is dropped, with one warning.
class LineFile {
public:
    explicit LineFile(std::string fileName) : fileName_(std::move(fileName)) {}

    void Append(const std::string& line);

private:
    std::mutex mutex_;
    std::string fileName_;
    bool warned_ = false;
};
