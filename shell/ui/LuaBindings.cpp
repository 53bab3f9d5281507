/*
 * Entry point that binds the UI classes into a Lua environment: the progress bar and screen fitter
 * here, the rest through AddUiExtensions and AddUiWidgets.
 */
#include "shell/ui/LuaBindings.h"

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/ui/EaseSlider.h"
#include "shell/ui/ExtensionLuaBindings.h"
#include "shell/ui/ScreenFitter.h"
#include "shell/ui/WidgetLuaBindings.h"

namespace {

// Wraps the constants in functions, because the static properties are bound by getter; no setter
// is given with them.
float StandardWidth() { return ScreenFitter::STANDARD_WIDTH; }
float StandardHeight() { return ScreenFitter::STANDARD_HEIGHT; }
float StandardRatio() { return ScreenFitter::STANDARD_RATIO; }

}  // namespace

void BindUi(Scripting::LuaEnv& env) {
    using Scripting::ClassBinder;
    // m_value is not bound, so scripts set the progress through SetValue and its clamp. enable is
    // the same flag that Pause and Resume write.
    ClassBinder<EaseSlider>(env, "EaseSlider")
        .Base<Engine::Behaviour>()
        .Method<&EaseSlider::SetValue>("SetValue")
        .Method<&EaseSlider::GetValue>("GetValue")
        .Method<&EaseSlider::GetValueForDisplay>("GetValueForDisplay")
        .Method<&EaseSlider::Pause>("Pause")
        .Method<&EaseSlider::Resume>("Resume")
        .Field<&EaseSlider::enable>("enable");
    ClassBinder<ScreenFitter>(env, "ScreenFitter")
        .Base<Engine::Behaviour>()
        .StaticMethod<&ScreenFitter::IsWideScreen>("IsWideScreen")
        .StaticMethod<&ScreenFitter::GetAdjustSize>("GetAdjustSize")
        .StaticProperty<&StandardWidth>("STANDARD_WIDTH")
        .StaticProperty<&StandardHeight>("STANDARD_HEIGHT")
        .StaticProperty<&StandardRatio>("STANDARD_RATIO");
    AddUiExtensions(env);
    AddUiWidgets(env);
}
