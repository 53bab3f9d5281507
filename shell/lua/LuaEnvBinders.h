#pragma once

#include <functional>

namespace Scripting {
class LuaEnv;
}

// What every game environment gets before any script runs: the engine's classes with the Lua
// host's extension methods, Lua coroutine support, the Lua host's own classes, then the binders
// other subsystems added, in the order added. Main thread only.
class LuaEnvBinders {
public:
    using Binder = std::function<void(Scripting::LuaEnv&)>;

    // Subsystems add their binder once, before the first environment is made.
    static void Add(Binder binder);
    static void BindAll(Scripting::LuaEnv& env);
};
