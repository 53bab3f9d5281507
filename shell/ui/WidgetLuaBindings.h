#pragma once

namespace Scripting {
class LuaEnv;
}

// What scripts see of the mesh effects, render helpers and small widgets: UIOutline, UIGradient,
// TextureBlender, GraphicHelper, the culling controllers, BezierConfig and BezierMove2D (with the
// EBezierPosType and EBezierEaseType enums), ElementEffectPlayer, NewDayEffect (its game text
// source), DestroySceneObject, Rotate, HyperLinkRichText and ButtonSizeFitter.
// One part of BindUi, which the player registers; not a binder of its own.
void AddUiWidgets(Scripting::LuaEnv& env);
