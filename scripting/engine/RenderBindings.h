#pragma once

namespace Scripting {

class LuaEnv;

// Render textures (CS.Engine.RenderTexture with its temporary pool and active target), a
// camera's targetTexture, CS.Engine.Graphics blits, particle systems, the animator and
// CS.Engine.Application.OpenURL.
void BindRender(LuaEnv& env);

}  // namespace Scripting
