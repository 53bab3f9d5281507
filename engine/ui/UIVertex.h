#pragma once

#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// One vertex of a UI mesh, in the graphic's local space.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;

    bool operator==(const UIVertex&) const = default;
};

// An indexed triangle mesh of UI vertices.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
};

}  // namespace Engine
