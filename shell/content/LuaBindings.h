#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the content update: CS.AddressableManager (its Instance, the routines
// as awaitable operations, sizes, the bundle cache) and CS.AddressableLabel.
void BindContent(Scripting::LuaEnv& env);
