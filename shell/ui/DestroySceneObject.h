#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Removes a scene object on request (at the end of the frame), e.g. from an animation event.
class DestroySceneObject final : public Engine::Behaviour {
    VANTLE_TYPE(DestroySceneObject, "DestroySceneObject")

public:
    static void Register();

    Engine::Ref<Engine::GameObject> obj;

    // Nothing when obj is missing or gone already.
    void DestroyObject();
};
