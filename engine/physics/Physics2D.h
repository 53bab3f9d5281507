#pragma once

#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Ray.h"

namespace Engine {

// Queries against the 2D colliders of the running scenes, in the world x-y plane.
class Physics2D {
public:
    // The first collider a cast from origin along direction meets within distance; an empty
    // hit when none (or when direction is zero).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = Physics::DefaultRaycastLayers);
    // The first 2D collider a 3D ray passes through, each collider taken in the plane z = its
    // object's z; distance is along the ray, the normal faces the ray.
    static RaycastHit2D GetRayIntersection(const Ray& ray,
                                           float distance = std::numeric_limits<float>::infinity(),
                                           int layerMask = Physics::DefaultRaycastLayers);
};

}  // namespace Engine
