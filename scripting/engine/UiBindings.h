#pragma once

namespace Scripting {

class LuaEnv;

// The UI components scripts drive under CS.Engine: RectTransform, Graphic, Image, Text,
// RawImage, Selectable, Button (its onClick) and their enums. Bind after Transform
// (RectTransform derives from it).
void BindUi(LuaEnv& env);

}  // namespace Scripting
