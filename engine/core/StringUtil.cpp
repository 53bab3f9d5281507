/*
 * Cuts a path into views of the caller's text, which must outlive the result.
 */
#include "engine/core/StringUtil.h"

namespace Engine {

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // start may equal size() after a trailing "/"; that last empty segment is dropped.
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        if (stop > start) segments.push_back(path.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return segments;
}

}  // namespace Engine
