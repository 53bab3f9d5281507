#pragma once

#include <string>

namespace Engine {

// A reference to an asset by its content id, as stored in scenes and prefabs. The content
// system resolves it; the engine only carries it.
struct ContentRef {
    std::string contentId;

    bool empty() const { return contentId.empty(); }
    bool operator==(const ContentRef&) const = default;
};

}  // namespace Engine
