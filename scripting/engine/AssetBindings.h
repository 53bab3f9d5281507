#pragma once

namespace Scripting {

class LuaEnv;

// The engine's asset types under CS.Engine: Texture2D, Sprite, SpriteAtlas, AudioClip, Font,
// Material. Assets cross as shared objects (Lua holds one share).
void BindAssets(LuaEnv& env);

}  // namespace Scripting
