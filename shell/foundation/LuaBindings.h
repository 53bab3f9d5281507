#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the foundation helpers: CS.StringHelper.
void BindFoundation(Scripting::LuaEnv& env);
