#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Ray.h"

// Physics ray casts for scripts, which cannot take output parameters: each returns its hit
// as a value, an empty hit (no collider) when nothing is met.
class RaycastWithHit {
public:
    static Engine::RaycastHit Raycast(const Engine::Ray& ray);
    static Engine::RaycastHit RaycastWithLengthAndLayerMask(const Engine::Ray& ray, float maxDistance,
                                                            int layerMask);
    // The 2D hit along direction from origin.
    static Engine::RaycastHit2D Raycast2D(Engine::Vector2 origin, Engine::Vector2 direction);
    // The first 2D collider the 3D ray passes through within the distance and layers.
    static Engine::RaycastHit2D Raycast2DWithLengthAndLayerMask(const Engine::Ray& ray, float maxDistance,
                                                                int layerMask);
};
