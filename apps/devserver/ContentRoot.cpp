/*
 * Turns a request path into a canonical file path below one root folder. The root is made
 * canonical at construction, so Find can resolve its candidate the same way and compare the two. A
 * path that is refused, absent or leads outside comes back as the same Missing result.
 */
#include "apps/devserver/ContentRoot.h"

#include <algorithm>
#include <stdexcept>

namespace DevServer {

namespace fs = std::filesystem;

namespace {

fs::path CanonicalFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(canonical, ec))
        throw std::invalid_argument("The root " + folder.string() + " is not an existing folder");
    return canonical;
}

}  // namespace

ContentRoot::ContentRoot(const fs::path& folder) : folder_(CanonicalFolder(folder)) {}

bool ContentRoot::HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool ContentRoot::Contains(const fs::path& path) const {
    // Whole components are compared, not characters: with the root /srv/www, /srv/www/a matches,
    // while /srv/www2 differs at the last component.
    const auto [rootEnd, pathAt] = std::mismatch(folder_.begin(), folder_.end(), path.begin(), path.end());
    return rootEnd == folder_.end();
}

ContentRoot::Found ContentRoot::Find(std::string_view requestPath) const {
    fs::path path = folder_;
    for (std::size_t start = 0; start < requestPath.size();) {
        const auto slash = std::min(requestPath.find('/', start), requestPath.size());
        const std::string_view segment = requestPath.substr(start, slash - start);
        if (segment == "." || segment == "..") return {};
        // Empty segments are skipped, so "//a//b" means a/b. A segment holds no slash, so
        // appending it cannot replace the root as an absolute path would.
        if (!segment.empty()) path /= std::string(segment);
        start = slash + 1;
    }
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);  // every link followed
    if (ec || !Contains(resolved)) return {};
    if (fs::is_directory(resolved, ec)) {
        const fs::path index = fs::canonical(resolved / "index.html", ec);
        if (ec) return {Found::Kind::FolderWithoutIndex, {}};
        // The index is checked again because it may itself be a link out of the root.
        if (!Contains(index) || !fs::is_regular_file(index, ec)) return {};
        return {Found::Kind::File, index};
    }
    if (!fs::is_regular_file(resolved, ec)) return {};
    return {Found::Kind::File, resolved};
}

}  // namespace DevServer
