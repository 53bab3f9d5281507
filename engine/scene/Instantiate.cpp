/*
 * Copies a live tree by capturing it as document nodes, building new objects from them and placing
 * the single root; otherwise returns null.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneBuilder.h"

namespace Engine {

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!IsAlive(original)) return nullptr;
    std::vector<ObjectNode> nodes{SceneBuilder::Capture(*original)};
    nodes.front().name += "(Clone)";
    auto built = SceneBuilder::Build(nodes);
    return GameObject::Place(std::move(built.front()), parent);
}

}  // namespace Engine
