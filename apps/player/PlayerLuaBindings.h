#pragma once

namespace Scripting {
class LuaEnv;
}

// What the player changes in every game environment: os.exit is refused, since it would end the
// process past OnApplicationQuit and the saves; scripts quit through CS.Engine.Application.Quit().
void BindPlayer(Scripting::LuaEnv& env);
