/*
 * Exposes the stage's static Restart to Lua, with Behaviour as the base class of the bound type.
 */
#include "apps/player/PlayerBindings.h"

#include "apps/player/LocalizationBootStage.h"
#include "scripting/lua/ClassBinder.h"

void BindPlayer(Scripting::LuaEnv& env) {
    Scripting::ClassBinder<Player::LocalizationBootStage>(env, "Player.LocalizationBootStage")
        .Base<Engine::Behaviour>()
        .StaticMethod<&Player::LocalizationBootStage::Restart>("Restart");
}
