#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

namespace Engine {

// A 3D shape on a scene object that ray casts can hit, placed by the object's transform.
// Enabled colliders on active objects are the ones the physics queries see. A ray that starts
// inside a shape does not hit it.
class Collider : public Behaviour {
    VANTLE_TYPE(Collider, "Engine.Collider")

public:
    struct Hit {
        Vector3 point;
        Vector3 normal;
        float distance;
    };

    // Where the ray first enters the shape within maxDistance.
    std::optional<Hit> Raycast(const Ray& ray, float maxDistance) const;
    // The enabled colliders on active objects, in the order they were enabled.
    static std::vector<Collider*> Active();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The same in the object's local space: direction is the world unit direction carried
    // into local space (not unit), so the parameter is still the world distance.
    virtual std::optional<Hit> RaycastLocal(Vector3 origin, Vector3 direction, float maxDistance) const = 0;
};

}  // namespace Engine
