#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A 2D shape in the x-y plane of its object (offset from the object's origin), placed by the
// object's transform. Enabled colliders on active objects are what the 2D queries see. A cast
// that starts inside a shape hits it at once (distance 0).
class Collider2D : public Behaviour {
    VANTLE_TYPE(Collider2D, "Engine.Collider2D")

public:
    struct Hit {
        Vector2 point;
        Vector2 normal;
        float distance;
    };

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset) { offset_ = offset; }

    // Where the cast from origin along the unit direction first meets the shape within
    // maxDistance (world x-y plane).
    std::optional<Hit> Cast(Vector2 origin, Vector2 direction, float maxDistance) const;
    // Whether the world point (x, y) lies in the shape.
    bool OverlapPoint(Vector2 point) const;
    static std::vector<Collider2D*> Active();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The same in the shape's local plane, with the offset already taken off; the cast's
    // parameter is the world distance.
    virtual std::optional<Hit> CastLocal(Vector2 origin, Vector2 direction, float maxDistance) const = 0;
    virtual bool ContainsLocal(Vector2 point) const = 0;

    template <typename Builder>
    static Builder& AddColliderFields(Builder& builder) {
        return builder.Field("offset", &Collider2D::offset_);
    }

private:
    Vector2 ToLocal(Vector2 world) const;

    Vector2 offset_;
};

}  // namespace Engine
