#pragma once

namespace Scripting {
class LuaEnv;
}

// The asset loader, the object pool, ObjectI, the web picture loader and the engine's atlas
// requests as the scripts see them. Content references cross as content ids ("" or nil for none).
void BindAssets(Scripting::LuaEnv& env);
