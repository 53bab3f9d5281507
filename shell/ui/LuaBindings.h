#pragma once

namespace Scripting {
class LuaEnv;
}

// What scripts see of the UI components: EaseSlider (SetValue, GetValue, GetValueForDisplay,
// Pause, Resume, enable), ScreenFitter (IsWideScreen, GetAdjustSize and the standard size), and the
// paged scroll view with the transform, ray cast and dictionary helpers (ExtensionLuaBindings.h).
void BindUi(Scripting::LuaEnv& env);
