#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the startup subsystem: CS.ProjectConfig and the resource tables
// (CS.ResConfig, CS.ResConfigList, CS.DataResource).
void BindStartup(Scripting::LuaEnv& env);
