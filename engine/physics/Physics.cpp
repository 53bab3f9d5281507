/*
 * Finds the nearest 3D hit by trying the active colliders in turn, shortening the ray to the best
 * hit so far.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool Physics::InMask(int layer, int layerMask) {
    // The range check comes first because shifting by a negative count or by 32 or more is
    // undefined.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit best;
    float nearest = maxDistance;
    for (Collider* collider : Collider::Active()) {
        if (!InMask(collider->gameObject()->layer(), layerMask)) continue;
        const auto hit = collider->Raycast(ray, nearest);
        // On equal distances the collider enabled earlier keeps the hit.
        if (!hit || (best && hit->distance >= best.distance)) continue;
        best = {hit->point, hit->normal, hit->distance, Ref<Collider>(collider)};
        nearest = hit->distance;
    }
    return best;
}

}  // namespace Engine
