/*
 * Runs the two host binders, then the added ones, on a given environment.
 */
#include "shell/lua/LuaEnvBinders.h"

#include <vector>

#include "scripting/lua/LuaEnv.h"
#include "shell/lua/LuaBindings.h"

namespace {

std::vector<LuaEnvBinders::Binder>& Added() {
    // Created on first use, so Add also works during another file's static initialisation.
    static std::vector<LuaEnvBinders::Binder> binders;
    return binders;
}

}  // namespace

void LuaEnvBinders::Add(Binder binder) {
    Added().push_back(std::move(binder));
}

void LuaEnvBinders::BindAll(Scripting::LuaEnv& env) {
    BindLuaHostEngine(env);  // coroutine support included
    BindLuaHost(env);
    for (const Binder& binder : Added()) binder(env);
}
