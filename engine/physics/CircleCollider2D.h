#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A disc of radius around the offset, in the object's local plane.
class CircleCollider2D final : public Collider2D {
    VANTLE_TYPE(CircleCollider2D, "Engine.CircleCollider2D")

public:
    static void Register();

    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

protected:
    std::optional<Hit> CastLocal(Vector2 origin, Vector2 direction, float maxDistance) const override;
    bool ContainsLocal(Vector2 point) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
