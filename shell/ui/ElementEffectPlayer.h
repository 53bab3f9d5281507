#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Spawns effects: index = parent slot x 100 + effect slot.
class ElementEffectPlayer final : public Engine::Behaviour {
    VANTLE_TYPE(ElementEffectPlayer, "ElementEffectPlayer")

public:
    static void Register();

    std::vector<Engine::Ref<Engine::GameObject>> Effects;
    std::vector<Engine::Ref<Engine::Transform>> EffectParents;

    // An instance of Effects[index % 100] under EffectParents[index / 100] at local position zero
    // and scale one, its particle system started; null (nothing made) when either is missing.
    Engine::GameObject* PlayEffect(int index);
};
