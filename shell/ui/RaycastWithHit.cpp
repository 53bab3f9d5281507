/*
 * Forwards ray casts to the 3D and 2D physics and hands their results back unchanged; the calls
 * without length and mask leave both to the engine's defaults.
 */
#include "shell/ui/RaycastWithHit.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

Engine::RaycastHit RaycastWithHit::Raycast(const Engine::Ray& ray) {
    return Engine::Physics::Raycast(ray);
}

Engine::RaycastHit RaycastWithHit::RaycastWithLengthAndLayerMask(const Engine::Ray& ray, float maxDistance,
                                                                 int layerMask) {
    return Engine::Physics::Raycast(ray, maxDistance, layerMask);
}

Engine::RaycastHit2D RaycastWithHit::Raycast2D(Engine::Vector2 origin, Engine::Vector2 direction) {
    return Engine::Physics2D::Raycast(origin, direction);
}

Engine::RaycastHit2D RaycastWithHit::Raycast2DWithLengthAndLayerMask(const Engine::Ray& ray,
                                                                     float maxDistance, int layerMask) {
    // Unlike Raycast2D, this takes a ray in 3D space and tests it against 2D colliders.
    return Engine::Physics2D::GetRayIntersection(ray, maxDistance, layerMask);
}
