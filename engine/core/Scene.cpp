/*
 * Holds the root objects of a scene and passes their ownership in and out, keeping each added
 * tree's scene pointer in step.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

Scene::Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& root : roots_) {
        // A root can be dead but not yet taken out while its destruction finishes.
        if (root->isAlive()) out.push_back(root.get());
    }
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->SetSceneRecursive(this);
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == root; });
    // Null tells the caller that this scene does not own the object.
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace Engine
