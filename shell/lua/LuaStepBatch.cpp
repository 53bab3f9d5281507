/*
 * Holds the Lua state of the running pass, null outside one.
 */
#include "shell/lua/LuaStepBatch.h"

lua_State*& LuaStepBatch::Active() {
    static lua_State* active = nullptr;
    return active;
}
