#pragma once

#include <memory>
#include <vector>

#include "engine/scene/ObjectNode.h"

namespace Engine {

class GameObject;

// Turns document nodes into live objects and live objects back into nodes. Built trees are
// detached (no lifecycle has run); GameObject::Place wakes them up.
class SceneBuilder {
public:
    // References between the objects of all given trees are wired before anything wakes up.
    static std::vector<std::unique_ptr<GameObject>> Build(const std::vector<ObjectNode>& roots);
    // References into the captured tree become document ids; others stay as they are.
    // Components of unregistered types cannot be copied and are logged and left out.
    static ObjectNode Capture(const GameObject& root);
};

}  // namespace Engine
