/*
 * Checks a name by its text alone, then joins it; the file need not exist.
 */
#include "shell/testing/TestFolderPath.h"

std::optional<std::filesystem::path> TestFolderPath::Resolve(const std::filesystem::path& folder,
                                                             std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path path(relative);
    // On Windows "C:x" and "\x" are not absolute, yet joining either would discard some or all of
    // folder.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return std::nullopt;
    bool namesSomething = false;
    for (const auto& part : path) {
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") namesSomething = true;
    }
    if (!namesSomething) return std::nullopt;
    return folder / path;
}
