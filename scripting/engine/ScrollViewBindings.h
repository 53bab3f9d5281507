#pragma once

#include "scripting/lua/ClassBinder.h"

namespace Engine {
class ScrollRect;
}

namespace Scripting {

class LuaEnv;

// The standard scroll view and its scrollbar: CS.Engine.ScrollRect (content, viewport, axes,
// movement, inertia, bars, velocity, normalized positions, onValueChanged, StopMovement and
// the pointer handlers) and CS.Engine.Scrollbar, with their enums. Binds Engine.RectTransform
// (anchoredPosition, sizeDelta, anchors, pivot, rect size) when nobody has yet.
void BindScrollViews(LuaEnv& env);

}  // namespace Scripting
