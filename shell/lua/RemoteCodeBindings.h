#pragma once

namespace Scripting {
class LuaEnv;
}

// What scripts see of the developers' remote Lua code: CS.LuaRemoteHelper and CS.ZipHelper.
// Added to every game environment with LuaEnvBinders::Add.
void BindRemoteCode(Scripting::LuaEnv& env);
