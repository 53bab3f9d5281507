#pragma once

namespace Scripting {
class LuaEnv;
}

// What scripts see of the engine, with the Lua host's look-ups (GetLuaTable, GetRef) and the
// object extension operations as extension methods of every scene object and component.
void BindLuaHostEngine(Scripting::LuaEnv& env);

// What scripts see of the Lua host (LuaManager, the Lua components and containers, the look-ups
// under CS.EngineObjectExtention), and of Crypt and PathHelper.
void BindLuaHost(Scripting::LuaEnv& env);
