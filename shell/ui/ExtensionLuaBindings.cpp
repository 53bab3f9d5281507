/*
 * Gives Lua scripts the UI helpers: AddUiExtensions runs one binding step per group, for the
 * transform setters, the paged scroll view, the ray casts, a string dictionary and the pointer
 * feed. The binders take functions as template arguments, so small free functions stand in between
 * where a member is an overload or an operator, or must be called on the current device. These
 * adapters keep no state; each works on the object it is given or looks up.
 */
#include "shell/ui/ExtensionLuaBindings.h"

#include <string>

#include "engine/input/DeviceInput.h"
#include "engine/ui/RectTransform.h"
#include "scripting/engine/PhysicsBindings.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/ui/MultiKeyDictionary.h"
#include "shell/ui/PageScrollRect.h"
#include "shell/ui/RaycastWithHit.h"
#include "shell/ui/TransformExt.h"

namespace {

using Scripting::ClassBinder;
using StringDictionary = MultiKeyDictionary<std::string, std::string, std::string>;

// Takes whatever binder type it is given and returns the binder, so that the caller can chain
// PassToDerived. Since Binder is a template parameter, the word template before Method is needed;
// without it the < would be read as a comparison.
template <typename Binder>
Binder& AddTransformSetters(Binder& binder) {
    return binder.template Method<&TransformExt::SetPosX>("SetPosX")
        .template Method<&TransformExt::SetPosY>("SetPosY")
        .template Method<&TransformExt::SetPosZ>("SetPosZ")
        .template Method<&TransformExt::SetPosXY>("SetPosXY")
        .template Method<&TransformExt::SetLocalPosX>("SetLocalPosX")
        .template Method<&TransformExt::SetLocalPosY>("SetLocalPosY")
        .template Method<&TransformExt::SetLocalPosZ>("SetLocalPosZ")
        .template Method<&TransformExt::SetLocalPosXY>("SetLocalPosXY")
        .template Method<&TransformExt::SetLocalScaleX>("SetLocalScaleX")
        .template Method<&TransformExt::SetLocalScaleY>("SetLocalScaleY")
        .template Method<&TransformExt::SetLocalScaleXY>("SetLocalScaleXY")
        .template Method<&TransformExt::SetLocalRotationZ>("SetLocalRotationZ")
        .template Method<&TransformExt::DestroyAllChildren>("DestroyAllChildren")
        .template Method<&TransformExt::DORotateLoop>("DORotateLoop");
}

// Binds the setters in two forms, as methods on the transform and as static functions. The two
// lists are separate, so a new setter has to be added to both to be reachable both ways.
void BindTransformExt(Scripting::LuaEnv& env) {
    ClassBinder<Engine::Transform> transform(env, "Engine.Transform");
    AddTransformSetters(transform).PassToDerived();
    // The anchored setters are added to the rect transform alone, not to the plain transform.
    Scripting::BindOrExtend<Engine::RectTransform, Engine::Transform>(env, "Engine.RectTransform")
        .Method<&TransformExt::SetAnchoredPosX>("SetAnchoredPosX")
        .Method<&TransformExt::SetAnchoredPosY>("SetAnchoredPosY")
        .PassToDerived();
    // The same as static functions: CS.TransformExt.SetPosX(t, x).
    ClassBinder<TransformExt> statics(env, "TransformExt");
    statics.StaticMethod<&TransformExt::SetPosX>("SetPosX")
        .StaticMethod<&TransformExt::SetPosY>("SetPosY")
        .StaticMethod<&TransformExt::SetPosZ>("SetPosZ")
        .StaticMethod<&TransformExt::SetPosXY>("SetPosXY")
        .StaticMethod<&TransformExt::SetLocalPosX>("SetLocalPosX")
        .StaticMethod<&TransformExt::SetLocalPosY>("SetLocalPosY")
        .StaticMethod<&TransformExt::SetLocalPosZ>("SetLocalPosZ")
        .StaticMethod<&TransformExt::SetLocalPosXY>("SetLocalPosXY")
        .StaticMethod<&TransformExt::SetAnchoredPosX>("SetAnchoredPosX")
        .StaticMethod<&TransformExt::SetAnchoredPosY>("SetAnchoredPosY")
        .StaticMethod<&TransformExt::SetLocalScaleX>("SetLocalScaleX")
        .StaticMethod<&TransformExt::SetLocalScaleY>("SetLocalScaleY")
        .StaticMethod<&TransformExt::SetLocalScaleXY>("SetLocalScaleXY")
        .StaticMethod<&TransformExt::SetLocalRotationZ>("SetLocalRotationZ")
        .StaticMethod<&TransformExt::DestroyAllChildren>("DestroyAllChildren")
        .StaticMethod<&TransformExt::DORotateLoop>("DORotateLoop");
}

int Page(PageScrollRect* s) {
    return s->page();
}
void SetPage(PageScrollRect* s, int page) {
    s->SetPage(page);
}

// page goes through the free functions above, while targetPage binds the class's own getter and
// setter directly.
void BindPageScrollRect(Scripting::LuaEnv& env) {
    ClassBinder<PageScrollRect>(env, "PageScrollRect")
        .Base<Engine::ScrollRect>()
        .Property<&Page, &SetPage>("page")
        .Property<&PageScrollRect::targetPage, &PageScrollRect::SetTargetPage>("targetPage");
    // Under the class, as scripts name them: CS.PageScrollRect.MovementType.Elastic.
    Scripting::EnumBinder(env, "PageScrollRect.MovementType")
        .Value("Unrestricted", 0)
        .Value("Elastic", 1)
        .Value("Clamped", 2);
    // These numbers are written out by hand, so the compiler does not check them against a C++
    // enum.
    Scripting::EnumBinder(env, "PageScrollRect.ScrollbarVisibility")
        .Value("Permanent", 0)
        .Value("AutoHide", 1)
        .Value("AutoHideAndExpandViewport", 2);
}

// Returns a copy: changing the result does not change the dictionary, which is what Set is for.
// Asking for an absent key1 adds an empty entry, which Count and ContainsKey(key1) then see.
StringDictionary::Inner Item(StringDictionary* d, std::string key1) {
    return (*d)[key1];
}
// Makes the inner dictionary when key1 is new, and overwrites the value when both keys exist.
void Add(StringDictionary* d, std::string key1, std::string key2, std::string value) {
    (*d)[key1][key2] = value;
}
// Tests first because operator[] would add the missing keys; a failed lookup leaves the dictionary
// as it was and gives no value.
std::optional<std::string> Get(StringDictionary* d, std::string key1, std::string key2) {
    if (!d->ContainsKey(key1, key2)) return std::nullopt;
    return (*d)[key1][key2];
}
bool Contains1(StringDictionary* d, std::string key1) {
    return d->ContainsKey(key1);
}
bool Contains2(StringDictionary* d, std::string key1, std::string key2) {
    return d->ContainsKey(key1, key2);
}
// Drops key1 with all its inner entries; false when it was absent. A single key2 cannot be removed
// through these bindings.
bool Remove(StringDictionary* d, std::string key1) {
    return d->Remove(key1);
}
// Counts first keys, not values: setting (a, x) and (a, y) gives 1.
int Count(StringDictionary* d) {
    return static_cast<int>(d->Count());
}

// Both ContainsKey adapters share one script name, with the two-key form listed first.
void BindDictionary(Scripting::LuaEnv& env) {
    ClassBinder<StringDictionary>(env, "MultiKeyDictionary")
        .Constructor<void()>()
        .Method<&Item>("Item")
        .Method<&Add>("Set")
        .Method<&Get>("Get")
        .Method<&Contains2, &Contains1>("ContainsKey")
        .Method<&Remove>("Remove")
        .Method<&StringDictionary::Clear>("Clear")
        .Property<&Count>("Count");
}

// The host's pointer, fed from a script (a scripted drag in the player); it takes effect in
// the next frame like any device input.
void MoveMouse(Engine::Vector2 p) {
    // The current device is looked up on each call, so no pointer to it is kept between script
    // calls.
    Engine::DeviceInput::Current().MoveMouse(p);
}
void PressMouse(int button) {
    Engine::DeviceInput::Current().PressMouseButton(button);
}
void ReleaseMouse(int button) {
    Engine::DeviceInput::Current().ReleaseMouseButton(button);
}

void BindPointerFeed(Scripting::LuaEnv& env) {
    ClassBinder<Engine::DeviceInput>(env, "Engine.DeviceInput")
        .StaticMethod<&MoveMouse>("MoveMouse")
        .StaticMethod<&PressMouse>("PressMouseButton")
        .StaticMethod<&ReleaseMouse>("ReleaseMouseButton");
}

}  // namespace

void AddUiExtensions(Scripting::LuaEnv& env) {
    BindTransformExt(env);
    BindPageScrollRect(env);
    ClassBinder<RaycastWithHit>(env, "RaycastWithHit")
        .StaticMethod<&RaycastWithHit::Raycast>("Raycast")
        .StaticMethod<&RaycastWithHit::RaycastWithLengthAndLayerMask>("RaycastWithLengthAndLayerMask")
        .StaticMethod<&RaycastWithHit::Raycast2D>("Raycast2D")
        .StaticMethod<&RaycastWithHit::Raycast2DWithLengthAndLayerMask>("Raycast2DWithLengthAndLayerMask");
    BindDictionary(env);
    BindPointerFeed(env);
}
