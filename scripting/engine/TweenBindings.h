#pragma once

namespace Scripting {

class LuaEnv;

// CS.Engine.Tween (a running tween: Kill, Complete, Pause, Play, SetDelay, SetLoops, SetEase,
// SetUpdate, OnComplete), CS.Engine.Tweens (KillAll, Kill, TotalPlayingTweens) and the Transform
// shortcuts DOScale, DOLocalRotate, DOLocalMove, DOMove.
void BindTweens(LuaEnv& env);

}  // namespace Scripting
