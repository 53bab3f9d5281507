/*
 * Replaces os.exit in a Lua environment with a function that raises an error, and binds the
 * localization boot stage's Restart so that scripts can call it.
 */
#include "apps/player/PlayerLuaBindings.h"

#include "apps/player/LocalizationBootStage.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaEnv.h"

namespace {

int RefuseExit(lua_State* L) {
    return luaL_error(L,
                      "os.exit would end the player without its quit (OnApplicationQuit, saves): "
                      "call CS.Engine.Application.Quit() instead");
}

}  // namespace

void BindPlayer(Scripting::LuaEnv& env) {
    lua_State* L = env.state();
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, &RefuseExit);
        lua_setfield(L, -2, "exit");
    }
    // Pops whatever lua_getglobal pushed, table or nil, so the stack is balanced in both cases.
    lua_pop(L, 1);

    Scripting::ClassBinder<Player::LocalizationBootStage>(env, "Player.LocalizationBootStage")
        .Base<Engine::Behaviour>()
        .StaticMethod<&Player::LocalizationBootStage::Restart>("Restart");
}
