#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A box of size around center, in the object's local space.
class BoxCollider final : public Collider {
    VANTLE_TYPE(BoxCollider, "Engine.BoxCollider")

public:
    static void Register();

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

protected:
    std::optional<Hit> RaycastLocal(Vector3 origin, Vector3 direction, float maxDistance) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace Engine
