/*
 * Deletes one file and reports the outcome through the return value and the log; file system
 * errors don't throw.
 */
#include "shell/storage/FileHelper.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"

bool FileHelper::RemoveFile(std::string_view fullPath) {
    if (fullPath.empty()) {
        Engine::Debug::Log("file path is null");
        return false;
    }
    const std::filesystem::path path(fullPath);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Engine::Debug::Log("file not exist");
        return false;
    }
    // remove also returns false, without an error, when the file vanished after the exists check.
    if (!std::filesystem::remove(path, error) || error) {
        const std::string reason = error ? error.message() : "the file could not be removed";
        Engine::Debug::LogError("[File]delete file " + std::string(fullPath) + " exception: " + reason);
        return false;
    }
    return true;
}
