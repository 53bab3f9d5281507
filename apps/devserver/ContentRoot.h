#pragma once

#include <filesystem>
#include <string_view>

namespace DevServer {

// The folder a server answers from, and the one rule for turning a request path into a file:
// "." and ".." segments are refused, links are followed only while they stay inside the root,
// a folder answers with its index.html.
class ContentRoot {
public:
    struct Found {
        enum class Kind { Missing, File, FolderWithoutIndex };
        Kind kind = Kind::Missing;
        std::filesystem::path file;
    };

    // Throws std::invalid_argument when `folder` is not an existing folder.
    explicit ContentRoot(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }
    Found Find(std::string_view requestPath) const;
    // NUL and the other control bytes never name a file: such a request is refused outright.
    static bool HasControlBytes(std::string_view text);

private:
    bool Contains(const std::filesystem::path& path) const;

    std::filesystem::path folder_;  // canonical
};

}  // namespace DevServer
