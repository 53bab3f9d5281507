#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "shell/lua/LuaTable.h"

class LuaComponent;

// Look-ups that scripts call as extension functions of scene objects and components.
class EngineObjectExtention {
public:
    // True for a missing or destroyed engine object.
    static bool IsNull(const Engine::Object* o);
    // With an empty type name the first Lua component of the object, otherwise the first whose
    // type is luaTypeName: bound, and its table returned. Empty when there is none.
    static LuaTable GetLuaTable(Engine::GameObject* object, const std::string& luaTypeName);
    static LuaTable GetLuaTable(Engine::Component* component, const std::string& luaTypeName);
    // The object's reference container's entry named key; null without a container.
    static Engine::Object* GetRef(Engine::GameObject* object, const std::string& key);
    static Engine::Object* GetRef(Engine::Component* component, const std::string& key);
};
