#pragma once

namespace Engine {

class GameObject;
class Transform;

// Deep copy of original and its subtree, named "<name>(Clone)", with references between the
// copied objects pointing at the copies. Placed under parent, or at the root of the active scene.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace Engine
