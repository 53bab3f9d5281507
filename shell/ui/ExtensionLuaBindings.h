#pragma once

namespace Scripting {
class LuaEnv;
}

// The paged scroll view (CS.PageScrollRect with its enums and event), the transform setters
// as extension methods of every transform (and under CS.TransformExt), CS.RaycastWithHit,
// CS.MultiKeyDictionary (string keys and values) and the pointer feed of the device input
// that drives them from a script (CS.Engine.DeviceInput).
// One part of BindUi, which the player registers; not a binder of its own.
void AddUiExtensions(Scripting::LuaEnv& env);
