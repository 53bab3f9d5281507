/*
 * Registers two StringHelper functions as static methods for scripts, each wrapped in NilAsEmpty
 * so that a nil argument arrives as empty text.
 */
#include "shell/foundation/LuaBindings.h"

#include "scripting/lua/ClassBinder.h"
#include "shell/foundation/NilAsEmpty.h"
#include "shell/foundation/StringHelper.h"

void BindFoundation(Scripting::LuaEnv& env) {
    Scripting::ClassBinder<StringHelper>(env, "StringHelper")
        .StaticMethod<&NilAsEmpty<&StringHelper::GetMD5>>("GetMD5")
        .StaticMethod<&NilAsEmpty<&StringHelper::ReplaceTraceBack>>("ReplaceTraceBack");
}
