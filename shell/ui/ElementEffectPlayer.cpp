/*
 * Splits an effect number into a parent and an effect to copy, and makes a new instance on each
 * request. No instance is remembered here, so the caller gets the only pointer this class hands
 * out.
 */
#include "shell/ui/ElementEffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"

namespace {

template <typename T>
T* Slot(const std::vector<Engine::Ref<T>>& list, int index) {
    // An index outside the list and an empty reference both end as null, so PlayEffect needs one
    // test.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void ElementEffectPlayer::Register() {
    Engine::ComponentRegistry::Register<ElementEffectPlayer>();
}

Engine::GameObject* ElementEffectPlayer::PlayEffect(int index) {
    if (index < 0) return nullptr;
    // 203 means Effects[3] under EffectParents[2]; entries of Effects from 100 on cannot be
    // reached.
    const Engine::GameObject* effect = Slot(Effects, index % 100);
    Engine::Transform* parent = Slot(EffectParents, index / 100);
    if (!effect || !parent) return nullptr;
    Engine::GameObject* instance = Engine::Instantiate(effect, parent);
    instance->transform()->SetLocalPosition({0, 0, 0});
    instance->transform()->SetLocalScale({1, 1, 1});
    if (auto* particles = instance->GetComponent<Engine::ParticleSystem>()) particles->Play();
    return instance;
}
