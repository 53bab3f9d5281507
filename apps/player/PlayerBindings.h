#pragma once

namespace Scripting {
class LuaEnv;
}

// The player's own Lua surface: Player.LocalizationBootStage.Restart() (the game-screen restart
// that a language change waits for).
void BindPlayer(Scripting::LuaEnv& env);
