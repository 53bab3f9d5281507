#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "shell/lua/ObjectReference.h"

// Named object references grouped on a scene object. A container marked IsNeedSetValueToLua
// hands its entries to the Lua components that list it (they are injected as if listed there)
// and answers no lookups; an unmarked one answers lookups by name.
class ReferenceContainer final : public Engine::Behaviour {
    VANTLE_TYPE(ReferenceContainer, "ReferenceContainer")

public:
    bool IsNeedSetValueToLua = false;
    std::vector<ObjectReference> m_objectReference;

    const std::vector<ObjectReference>& ObjReference() const { return m_objectReference; }

    // Builds the lookup dictionary from the current array (none for a marked container).
    void Init();
    // The value of the entry with that name (the last one when names repeat); null for an empty
    // name, an unknown one, or a marked container.
    Engine::Object* GetObjRefByName(const std::string& name);
    // Empties the array; lookups find nothing afterwards.
    void ClearReference();

    // Editor tools: no effect in the player.
    bool AddObjectReference() { return true; }
    bool ClearNone() { return true; }
    bool PrintAll() { return true; }

    void Awake() override { Init(); }

private:
    std::unordered_map<std::string, Engine::Ref<Engine::Object>> byName_;
};
