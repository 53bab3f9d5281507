#pragma once

namespace Scripting {

class LuaEnv;

// What scripts see of the engine under CS.Engine: objects, components and their look-ups
// (typeof), Time, Debug, PlayerPrefs, Application, SystemInfo and the value types.
void BindEngine(LuaEnv& env);

}  // namespace Scripting
