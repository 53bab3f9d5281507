#pragma once

#include <functional>

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Scripting {

class LuaEnv;
template <typename T>
class ClassBinder;

// Members a higher layer adds to the engine's base classes (extension methods such as the Lua
// host's look-ups). Each runs right after its class is bound and before the classes derived from
// it, so that those inherit the members too.
struct EngineExtensions {
    std::function<void(ClassBinder<Engine::GameObject>&)> gameObject;
    std::function<void(ClassBinder<Engine::Component>&)> component;
};

// What scripts see of the engine under CS.Engine: objects, components and their look-ups
// (typeof), Time, Debug, PlayerPrefs, Application, SystemInfo, the value types, assets (textures,
// sprites, atlases, audio clips, fonts, materials, text assets), the UI components, scenes,
// async operations and routine results (WaitFor, Await), the content system, physics ray casts
// and the scroll views.
void BindEngine(LuaEnv& env, const EngineExtensions& extensions = {});

}  // namespace Scripting
