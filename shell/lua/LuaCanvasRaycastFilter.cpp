/*
 * Answers a hit test by calling the assigned Lua function through the raw Lua stack, with three
 * arguments in and one result out.
 */
#include "shell/lua/LuaCanvasRaycastFilter.h"

#include "engine/render/Camera.h"
#include "scripting/lua/ObjectStack.h"

bool LuaCanvasRaycastFilter::IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                                    Engine::Camera* eventCamera) {
    const Scripting::LuaFunction fn = OnLuaIsRaycastLocationValid;  // it may clear itself
    if (!fn.ref().isValid()) return defaultValid;
    lua_State* L = fn.ref().Push();
    Scripting::Stack<float>::Push(L, screenPoint.x);
    Scripting::Stack<float>::Push(L, screenPoint.y);
    Scripting::Stack<Engine::Camera*>::Push(L, eventCamera);
    Scripting::ProtectedCall(L, 3, 1);
    // Only nil and false miss; 0 or an empty string counts as a hit.
    const bool valid = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return valid;
}
