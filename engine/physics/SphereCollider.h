#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A ball of radius around center, in the object's local space (a scaled object stretches it).
class SphereCollider final : public Collider {
    VANTLE_TYPE(SphereCollider, "Engine.SphereCollider")

public:
    static void Register();

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

protected:
    std::optional<Hit> RaycastLocal(Vector3 origin, Vector3 direction, float maxDistance) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace Engine
