/*
 * Decides from an entry's name, and its Unix mode if known, whether it may be unpacked. The first
 * rule broken gives the reason.
 */
#include "shell/lua/ZipEntryCheck.h"

#include <sys/stat.h>

namespace {

// A name is split on both separators: an entry written elsewhere with "\" must not climb out either.
std::string NameRefusal(std::string_view name) {
    if (name.empty()) return "has no name";
    if (name.size() > ZipEntryCheck::kMaxNameLength) return "has a name that is too long";
    if (name.front() == '/' || name.front() == '\\') return "is an absolute path";
    std::size_t depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        // Refused even where the path would stay inside, as in "a/../b".
        if (segment == "..") return "leaves the target folder";
        // Empty segments do not count: "a//b/" has depth 2.
        if (!segment.empty() && ++depth > ZipEntryCheck::kMaxDepth) return "is nested too deeply";
        start = end + 1;
    }
    return {};
}

std::string KindRefusal(std::uint32_t mode) {
    if (S_ISLNK(mode)) return "is a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
        return "is a device or special file";
    return {};
}

}  // namespace

std::string ZipEntryCheck::Refusal(std::string_view name, std::optional<std::uint32_t> unixMode) {
    std::string refusal = NameRefusal(name);
    // The mode is looked at only when the name has passed; without one, the name alone decides.
    if (refusal.empty() && unixMode) refusal = KindRefusal(*unixMode);
    return refusal;
}
