#include "shell/lua/EngineObjectExtention.h"

#include "shell/lua/LuaComponent.h"
#include "shell/lua/ReferenceContainer.h"

bool EngineObjectExtention::IsNull(const Engine::Object* o) {
    return !Engine::IsAlive(o);
}

LuaTable EngineObjectExtention::GetLuaTable(Engine::GameObject* object, const std::string& luaTypeName) {
    if (!Engine::IsAlive(object)) return {};
    // Found first, bound afterwards: binding runs Lua, which may change the component list.
    LuaComponent* found = nullptr;
    for (const auto& component : object->components()) {
        auto* lua = dynamic_cast<LuaComponent*>(component.get());
        if (lua && lua->isAlive() && (luaTypeName.empty() || lua->m_type == luaTypeName)) {
            found = lua;
            break;
        }
    }
    return found ? found->GetLuaTable() : LuaTable();
}

LuaTable EngineObjectExtention::GetLuaTable(Engine::Component* component, const std::string& luaTypeName) {
    return Engine::IsAlive(component) ? GetLuaTable(component->gameObject(), luaTypeName) : LuaTable();
}

Engine::Object* EngineObjectExtention::GetRef(Engine::GameObject* object, const std::string& key) {
    if (!Engine::IsAlive(object)) return nullptr;
    auto* container = object->GetComponent<ReferenceContainer>();
    return container ? container->GetObjRefByName(key) : nullptr;
}

Engine::Object* EngineObjectExtention::GetRef(Engine::Component* component, const std::string& key) {
    return Engine::IsAlive(component) ? GetRef(component->gameObject(), key) : nullptr;
}
