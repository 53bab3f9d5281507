#pragma once

#include <string>

namespace Engine {

class Scene;

// A scene the content system loaded, found again by its handle: it reads as invalid once the
// scene was unloaded or replaced by a single-mode load.
struct SceneInstance {
    std::string name;
    int handle = 0;

    // The scene, or null once it is gone.
    Scene* scene() const;
    bool valid() const { return scene() != nullptr; }
};

}  // namespace Engine
