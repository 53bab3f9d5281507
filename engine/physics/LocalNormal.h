#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A surface normal from an object's local space to the world: turned by the rotation and
// divided by the scale (normals take the inverse scale), then made unit length.
class LocalNormal {
public:
    static Vector3 ToWorld(const Transform& t, Vector3 local) {
        const Vector3 s = t.lossyScale();
        const Vector3 n = t.rotation() * Vector3{Over(local.x, s.x), Over(local.y, s.y), Over(local.z, s.z)};
        const float length = n.magnitude();
        return length > 1e-12f ? n / length : local;
    }

private:
    static float Over(float v, float s) { return s != 0 ? v / s : v; }
};

}  // namespace Engine
