#pragma once

namespace Scripting {

class LuaEnv;

// CS.Engine.ContentSystem: the process's content system (ContentSystem::Current()) as static
// members. Its work comes back as routine results to wait for (`Await(op)` or `WaitFor(op)`).
void BindContent(LuaEnv& env);

}  // namespace Scripting
