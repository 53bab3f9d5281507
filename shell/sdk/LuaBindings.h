#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the platform: CS.NimboSDK.PlatformInterface (the instance through
// .Instance, every operation under its own name) and CS.NimboSDK.Channels.
void BindPlatform(Scripting::LuaEnv& env);
