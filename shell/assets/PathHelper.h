#pragma once

#include <string>
#include <string_view>

// Where the game's own files live on the device. Every folder path ends with "/".
class PathHelper {
public:
    // The application's persistent data folder + "/"; the empty text while no engine runs (no folder is
    // known then, and "/" would point at the file system's root).
    static std::string GetWritablePath();
    // The loose-file store of downloaded data: GetWritablePath() + "cdn/".
    static std::string GetCdnPath();
    // The extension of the last path segment with its leading dot ("a/b.tar.gz" -> ".gz"); empty when the
    // segment has no dot or ends with one.
    static std::string GetExtension(std::string_view input);
};
