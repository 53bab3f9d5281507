#pragma once

namespace Scripting {

class LuaEnv;

// Scenes under CS.Engine: Scene (a handle that reads as invalid once its scene is gone),
// LoadSceneMode and SceneManager.
void BindScenes(LuaEnv& env);

}  // namespace Scripting
