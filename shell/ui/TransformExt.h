#pragma once

#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Engine {
class RectTransform;
}

// Per-axis setters of positions, scales and rotations that scripts call as extension
// functions of transforms: each changes one or two components and keeps the others. A null
// or destroyed transform throws std::invalid_argument.
class TransformExt {
public:
    static void SetPosX(Engine::Transform* t, float x);
    static void SetPosY(Engine::Transform* t, float y);
    static void SetPosZ(Engine::Transform* t, float z);
    static void SetPosXY(Engine::Transform* t, float x, float y);
    static void SetLocalPosX(Engine::Transform* t, float x);
    static void SetLocalPosY(Engine::Transform* t, float y);
    static void SetLocalPosZ(Engine::Transform* t, float z);
    static void SetLocalPosXY(Engine::Transform* t, float x, float y);
    static void SetAnchoredPosX(Engine::RectTransform* t, float x);
    static void SetAnchoredPosY(Engine::RectTransform* t, float y);
    static void SetLocalScaleX(Engine::Transform* t, float x);
    static void SetLocalScaleY(Engine::Transform* t, float y);
    // x and y both to scale, z kept.
    static void SetLocalScaleXY(Engine::Transform* t, float scale);
    // The rotation about z to degrees; the rotations about x and y kept.
    static void SetLocalRotationZ(Engine::Transform* t, float degrees);
    // Destroys every child at the end of the frame, last child first; they stay attached
    // until then.
    static void DestroyAllChildren(Engine::Transform* t);
    // An endless linear turn to -360 degrees about z per onceDuration seconds (one clockwise
    // turn a period), each loop going on from where the last ended.
    static std::shared_ptr<Engine::Tween> DORotateLoop(Engine::Transform* t, float onceDuration);
};
