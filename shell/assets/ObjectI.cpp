/*
 * Clones a scene object and appends a number counted per source object.
 */
#include "shell/assets/ObjectI.h"

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/scene/Instantiate.h"

using namespace Engine;

GameObject* ObjectI::Copy(Object* originalGo, Transform* parent) {
    auto* source = dynamic_cast<GameObject*>(originalGo);
    // A component stands for the object it sits on, so either may be passed in.
    if (auto* component = dynamic_cast<Component*>(originalGo)) source = component->gameObject();
    if (!IsAlive(source))
        throw std::invalid_argument("ObjectI.Instantiate: the object to copy is null or destroyed");
    GameObject* copy = Engine::Instantiate(source, parent);
    copy->SetName(copy->name() + "_" + AddUseGo(source->GetInstanceID()));
    return copy;
}

GameObject* ObjectI::Instantiate(Object* originalGo) {
    GameObject* copy = Copy(originalGo, nullptr);
    Debug::Log(copy->name());
    return copy;
}

GameObject* ObjectI::Instantiate(Object* originalGo, Transform* parent) {
    return Copy(originalGo, parent);
}

std::string ObjectI::AddUseGo(int id) {
    // A new source starts at -1 and is incremented before use, giving 0, then 1. try_emplace
    // leaves an existing counter alone. Counting by instance id keeps sources with equal names
    // apart.
    const auto [it, added] = s_DictionaryNameIndex.try_emplace(id, -1);
    return std::to_string(++it->second);
}
