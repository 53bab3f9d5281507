#pragma once

namespace Scripting {
class LuaEnv;
}

// What scripts see of the UI components: EaseSlider (SetValue, GetValue, GetValueForDisplay,
// Pause, Resume, enable) and ScreenFitter (IsWideScreen, GetAdjustSize and the standard size).
void BindUi(Scripting::LuaEnv& env);
