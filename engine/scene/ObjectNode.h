/*
 * Plain data passed between capture and build: a tree of nodes whose components keep their field
 * values by name.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/FieldValue.h"

namespace Engine {

struct ComponentType;

struct ComponentNode {
    const ComponentType* type = nullptr;
    // References name this id; a negative id is not recorded, so no document reference can reach
    // the component.
    int id = -1;
    bool enabled = true;
    std::vector<std::pair<std::string, FieldValue>> fields;
};

// One scene object of a scene or prefab document, with its subtree.
struct ObjectNode {
    int id = -1;
    std::string name = "GameObject";
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
};

}  // namespace Engine
