/*
 * Gives Lua scripts control over tweens: starting them on a Transform, then pausing, configuring
 * or killing them. BindTweens pairs Lua names with engine methods or with the small adapters above
 * it, which fill in optional arguments, cast numbers to engine enums and turn the handle of a new
 * tween into a shared pointer. A script gets its tween from a DO shortcut and then calls the
 * Engine.Tween methods on it.
 */
#include "scripting/engine/TweenBindings.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using Engine::Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Lua holds a share of the tween: a killed tween stays a valid, inactive object.
template <typename Handle>
TweenPtr Share(const Handle& handle) {
    // A template, since lock() is the one thing needed of a handle: whatever type a shortcut
    // returns will do if lock() converts to TweenPtr.
    return handle.lock();
}

TweenPtr ScaleTo(Engine::Transform* t, Engine::Vector3 end, float duration) { return Share(Engine::DOScale(t, end, duration)); }
TweenPtr ScaleUniform(Engine::Transform* t, float end, float duration) { return Share(Engine::DOScale(t, end, duration)); }
TweenPtr LocalRotate(Engine::Transform* t, Engine::Vector3 end, float duration) {
    return Share(Engine::DOLocalRotate(t, end, duration));
}
TweenPtr LocalMove(Engine::Transform* t, Engine::Vector3 end, float duration) {
    return Share(Engine::DOLocalMove(t, end, duration));
}
TweenPtr Move(Engine::Transform* t, Engine::Vector3 end, float duration) { return Share(Engine::DOMove(t, end, duration)); }

// Leaving out `complete` equals passing false; KillAll and KillTarget keep the same rule.
void Kill(Tween* tween, std::optional<bool> complete) { tween->Kill(complete.value_or(false)); }
void SetDelay(Tween* tween, float seconds) { tween->SetDelay(seconds); }
// `type` is a number from Engine.LoopType. Left out it is 0, bound below as Restart.
void SetLoops(Tween* tween, int loops, std::optional<int> type) {
    tween->SetLoops(loops, static_cast<Engine::LoopType>(type.value_or(0)));
}
void SetEase(Tween* tween, int ease) { tween->SetEase(static_cast<Engine::Ease>(ease)); }
void SetUpdate(Tween* tween, bool independent) { tween->SetUpdate(independent); }
void OnComplete(Tween* tween, std::function<void()> callback) { tween->OnComplete(std::move(callback)); }
bool IsActive(Tween* tween) { return tween->isActive(); }
bool IsPlaying(Tween* tween) { return tween->isPlaying(); }
int KillAll(std::optional<bool> complete) { return Engine::Tweens::KillAll(complete.value_or(false)); }
int KillTarget(Engine::Object* target, std::optional<bool> complete) {
    return Engine::Tweens::Kill(target, complete.value_or(false));
}

// A name's position is its number in Lua, which SetEase casts to Engine::Ease: OutQuad sits at
// index 5. The order must therefore follow the C++ enum.
constexpr const char* kEaseNames[] = {"Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce"};
// 31 names against InOutBounce (30) plus 1. This compares counts, not the order of the names.
static_assert(std::size(kEaseNames) == static_cast<std::size_t>(Engine::Ease::InOutBounce) + 1);

}  // namespace

void BindTweens(LuaEnv& env) {
    EnumBinder ease(env, "Engine.Ease");
    for (std::size_t i = 0; i < std::size(kEaseNames); ++i) ease.Value(kEaseNames[i], static_cast<lua_Integer>(i));
    ClassBinder<Tween>(env, "Engine.Tween")
        .Method<&Kill>("Kill")
        .Method<&Tween::Complete>("Complete")
        .Method<&Tween::Pause>("Pause")
        .Method<&Tween::Play>("Play")
        .Method<&Tween::Restart>("Restart")
        .Method<&SetDelay>("SetDelay")
        .Method<&SetLoops>("SetLoops")
        .Method<&SetEase>("SetEase")
        .Method<&SetUpdate>("SetUpdate")
        .Method<&OnComplete>("OnComplete")
        .Property<&IsActive>("isActive")
        .Property<&IsPlaying>("isPlaying");
    EnumBinder(env, "Engine.LoopType").Value("Restart", 0).Value("Yoyo", 1).Value("Incremental", 2);
    ClassBinder<Engine::Tweens>(env, "Engine.Tweens")
        .StaticMethod<&KillAll>("KillAll")
        .StaticMethod<&KillTarget>("Kill")
        .StaticMethod<&Engine::Tweens::TotalPlayingTweens>("TotalPlayingTweens");
    // DOScale takes two functions under one name, told apart by the type of `end`: a Vector3 or a
    // single number.
    ClassBinder<Engine::Transform>(env, "Engine.Transform")
        .Method<&ScaleTo, &ScaleUniform>("DOScale")
        .Method<&LocalRotate>("DOLocalRotate")
        .Method<&LocalMove>("DOLocalMove")
        .Method<&Move>("DOMove");
}

}  // namespace Scripting
