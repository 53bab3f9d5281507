#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the startup subsystem: CS.ProjectConfig.
void BindStartup(Scripting::LuaEnv& env);
