#pragma once

#include <string_view>

// File tools of the key-value stores.
class FileHelper {
public:
    // Deletes the file: false, with an information line, for an empty path ("file path is null") or a missing
    // file ("file not exist"); false with an error line when the deletion fails.
    static bool RemoveFile(std::string_view fullPath);
};
