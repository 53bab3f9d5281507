/*
 * Answers lookups by name through a dictionary rebuilt from the array on each lookup.
 */
#include "shell/lua/ReferenceContainer.h"

void ReferenceContainer::Init() {
    byName_.clear();
    if (!IsNeedSetValueToLua) {
        for (const ObjectReference& reference : m_objectReference) byName_[reference.name] = reference.value;
    }
}

Engine::Object* ReferenceContainer::GetObjRefByName(const std::string& name) {
    if (name.empty() || IsNeedSetValueToLua) return nullptr;
    // The array is public and may have changed since Awake, so the dictionary is refreshed first.
    Init();
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

void ReferenceContainer::ClearReference() {
    m_objectReference.clear();
    byName_.clear();
}
