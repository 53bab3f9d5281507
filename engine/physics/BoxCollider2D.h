#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A rectangle of size around the offset, in the object's local plane.
class BoxCollider2D final : public Collider2D {
    VANTLE_TYPE(BoxCollider2D, "Engine.BoxCollider2D")

public:
    static void Register();

    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }

protected:
    std::optional<Hit> CastLocal(Vector2 origin, Vector2 direction, float maxDistance) const override;
    bool ContainsLocal(Vector2 point) const override;

private:
    Vector2 size_ = Vector2::one();
};

}  // namespace Engine
