#pragma once

namespace Scripting {
class LuaEnv;
}

// The boot's Lua surface: ApplicationManager's restarts and exit, the loading view, PreInitState,
// InitializeManager and DebugInfo.
void BindBoot(Scripting::LuaEnv& env);
