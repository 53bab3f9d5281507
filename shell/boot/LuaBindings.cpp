/*
 * Exposes the boot classes to Lua through ClassBinder and EnumBinder. The small free functions in
 * the anonymous namespace adapt what the binders cannot take as it stands, such as plain fields,
 * enum values and optional strings; BindBoot then registers the enumeration and the four classes
 * under the names scripts use.
 */
#include "shell/boot/LuaBindings.h"

#include <optional>
#include <string>

#include "scripting/lua/ClassBinder.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/DebugInfo.h"
#include "shell/boot/InitializeManager.h"
#include "shell/boot/PreInitView.h"

namespace {

using Scripting::ClassBinder;

ApplicationManager* ManagerInstance() { return ApplicationManager::Instance(); }
// Static and instance fields are wrapped in functions because the binder's properties are built
// from getters and setters. The returned string is a copy, so a script changes the key only
// through the setter.
std::string FirstOpenTimeKey() { return ApplicationManager::FirstOpenTimeKey; }
void SetFirstOpenTimeKey(std::string key) { ApplicationManager::FirstOpenTimeKey = std::move(key); }
PreInitView* ViewOf(ApplicationManager* manager) { return manager->preInitView(); }
bool HotfixError(ApplicationManager* manager) { return manager->bHotfixError; }
float BootStartTime(ApplicationManager* manager) { return manager->bootStartTime; }
int BootStartFrame(ApplicationManager* manager) { return manager->bootStartFrame; }

// States cross as their integer values (CS.PreInitState.CheckUpdate).
void UpdateState(PreInitView* view, int state) { view->UpdateState(static_cast<PreInitState>(state)); }
int StateOf(PreInitView* view) { return static_cast<int>(view->state()); }
std::string StatusOf(PreInitView* view) { return view->statusText(); }

// An absent text counts as the empty string, so SetErrorCode without a code leaves the info text
// followed by an empty second line.
void SetInfo(DebugInfo* info, std::optional<std::string> text) { info->SetInfo(text.value_or("")); }
void SetErrorCode(DebugInfo* info, std::optional<std::string> code) { info->SetErrorCode(code.value_or("")); }

void BindState(Scripting::LuaEnv& env) {
    Scripting::EnumBinder binder(env, "PreInitState");
    // Relies on the states running from 0 without gaps and on SwitchScene being the last; a state
    // added after it stays unbound until this limit changes.
    for (int value = 0; value <= static_cast<int>(PreInitState::SwitchScene); ++value) {
        binder.Value(PreInitStateName(static_cast<PreInitState>(value)), value);
    }
}

}  // namespace

void BindBoot(Scripting::LuaEnv& env) {
    BindState(env);
    // UpdateState here is the wrapper above that takes an integer, not the member. The properties
    // get a getter and no setter, so the state changes through the methods.
    ClassBinder<PreInitView>(env, "PreInitView")
        .Base<Engine::Behaviour>()
        .Method<&UpdateState>("UpdateState")
        .Method<&PreInitView::UpdateProgress>("UpdateProgress")
        .Method<&PreInitView::OpenNetworkErrorWindow>("OpenNetworkErrorWindow")
        .Method<&PreInitView::OnRetryBtnClick>("OnRetryBtnClick")
        .Method<&PreInitView::OnExitBtnClick>("OnExitBtnClick")
        .Property<&StateOf>("state")
        .Property<&StatusOf>("statusText")
        .Property<&PreInitView::errorWindowShown>("errorWindowShown");
    ClassBinder<ApplicationManager>(env, "ApplicationManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&ManagerInstance>("Instance")
        .StaticProperty<&FirstOpenTimeKey, &SetFirstOpenTimeKey>("FirstOpenTimeKey")
        .StaticMethod<&ApplicationManager::Exit>("Exit")
        .Method<&ApplicationManager::Restart>("Restart")
        .Method<&ApplicationManager::LocalizationRestart>("LocalizationRestart")
        .Method<&ApplicationManager::CheckRemoteHotfixRestart>("CheckRemoteHotfixRestart")
        .Property<&ViewOf>("preInitView")
        .Property<&HotfixError>("bHotfixError")
        .Property<&BootStartTime>("bootStartTime")
        .Property<&BootStartFrame>("bootStartFrame");
    ClassBinder<InitializeManager>(env, "InitializeManager")
        .Base<Engine::Behaviour>()
        .Method<&InitializeManager::Initialize>("Initialize");
    ClassBinder<DebugInfo>(env, "DebugInfo")
        .Base<Engine::Behaviour>()
        .Method<&SetInfo>("SetInfo")
        .Method<&SetErrorCode>("SetErrorCode")
        .Property<&DebugInfo::info>("info");
}
