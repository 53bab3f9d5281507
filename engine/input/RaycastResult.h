#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class BaseRaycaster;
class Camera;

// One thing a ray cast hit: the object, the raycaster that found it (and through it the event
// camera), and where: the hit point in world space, the screen point, and the ordering keys.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const;
    // The camera of the raycaster (none for screen-space overlay canvases).
    Camera* eventCamera() const;
    void Clear() { *this = RaycastResult(); }
};

}  // namespace Engine
