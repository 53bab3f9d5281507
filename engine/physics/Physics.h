#pragma once

#include <limits>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace Engine {

// Ray casts against the 3D colliders of the running scenes. A layer mask has bit n set for
// layer n; objects on other layers are not seen.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // The nearest hit within maxDistance; an empty hit when nothing is met.
    static RaycastHit Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                              int layerMask = DefaultRaycastLayers);
    static bool InMask(int layer, int layerMask);
};

}  // namespace Engine
