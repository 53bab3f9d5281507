/*
 * Keeps the table of subsystem binders and hands each one to LuaEnvBinders. Registration binds
 * nothing by itself: the binders run when an environment is bound, so RegisterAll has to come
 * before that, as PlayerHost does it. A new subsystem's binder takes effect here only once it is
 * in the table.
 */
#include "apps/player/PlayerBinders.h"

#include "apps/player/PlayerLuaBindings.h"
#include "shell/assets/LuaBindings.h"
#include "shell/boot/LuaBindings.h"
#include "shell/content/LuaBindings.h"
#include "shell/diagnostics/LuaBindings.h"
#include "shell/foundation/LuaBindings.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/localization/LuaBindings.h"
#include "shell/lua/RemoteCodeBindings.h"
#include "shell/net/LuaBindings.h"
#include "shell/sdk/LuaBindings.h"
#include "shell/startup/LuaBindings.h"
#include "shell/storage/LuaBindings.h"
#include "shell/testing/LuaBindings.h"
#include "shell/ui/LuaBindings.h"

namespace {

// What LuaEnvBinders::BindAll does not bind itself: every subsystem's binder, in this order.
constexpr void (*kBinders[])(Scripting::LuaEnv&) = {
    &BindFoundation, &BindStartup, &BindAssets, &BindPlatform, &BindSdk,     &BindUi,   &BindNet,
    &BindContent,    &BindRemoteCode, &BindDiagnostics, &BindStorage, &BindLocalization, &BindBoot, &BindTesting,
    &BindPlayer,
};

}  // namespace

void PlayerBinders::RegisterAll() {
    for (auto* binder : kBinders) LuaEnvBinders::Add(binder);
}
