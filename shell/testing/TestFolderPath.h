#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Where a file the test driver names goes: inside the test folder, or nowhere.
class TestFolderPath {
public:
    // folder / relative when relative is a relative name of a file below folder: not empty, not
    // absolute or rooted, no ".." component, no NUL byte, not only "." components. Otherwise none.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& folder, std::string_view relative);
};
