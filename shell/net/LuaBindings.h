#pragma once

namespace Scripting {
class LuaEnv;
}

// What the scripts see of the network layer: CS.NetLibManager (its Instance, pools and factories),
// the request classes and blocks under CS.NetLib.*, and CS.BufferBlockReader / CS.BufferBlockWriter.
// Byte arrays cross as Lua strings; pooled requests, readers and writers are refused once released.
void BindNet(Scripting::LuaEnv& env);
