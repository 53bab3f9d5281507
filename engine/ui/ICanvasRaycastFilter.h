#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

class Camera;

// A component of a UI element (or of one of its parents) that may refuse a ray cast hit at a
// screen point: the graphic raycaster asks every filter from the hit graphic upwards.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

}  // namespace Engine
