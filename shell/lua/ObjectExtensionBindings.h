#pragma once

#include "scripting/lua/ClassBinder.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

// EngineObjectExtention's operations as extension methods: of scene objects and components
// (run from the engine binding's hooks, so every component class inherits them), and of
// transforms, texts, textures, scroll views and 2D boxes (after the engine is bound); and all
// of them as static functions under CS.EngineObjectExtention.
// One part of BindLuaHost; not a binder of its own.
void AddObjectExtensions(Scripting::ClassBinder<Engine::GameObject>& binder);
void AddObjectExtensions(Scripting::ClassBinder<Engine::Component>& binder);
void AddObjectExtensions(Scripting::LuaEnv& env);
