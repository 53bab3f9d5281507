/*
 * Publishes the operations of EngineObjectExtention to Lua twice: as methods on the engine classes
 * they act on, and as static functions that take the object as first argument. The wrappers at the
 * top give the binder functions with one exact signature where the C++ call has overloads,
 * reference results or an optional argument. Both forms use the same wrappers, so a change to one
 * shows in both.
 */
#include "shell/lua/ObjectExtensionBindings.h"

#include <optional>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/lua/EngineObjectExtention.h"

namespace {

using E = EngineObjectExtention;
using Scripting::ClassBinder;
using Scripting::Out;

// Results go back to the script through Out values, as Lua has no reference parameters. The locals
// start at 0, so a coordinate that GetPos leaves unset reads as 0.
template <typename Target>
void GetPosOf(Target* object, Out<float>& x, Out<float>& y, Out<float>& z) {
    float px = 0, py = 0, pz = 0;
    E::GetPos(object, px, py, pz);
    x.value = px, y.value = py, z.value = pz;
}

template <typename Target>
void SetPosOf(Target* object, float x, float y, float z) {
    E::SetPos(object, x, y, z);
}

// Taking the common base Object lets one wrapper serve game objects and components alike.
void RemoveSelfOf(Engine::Object* o) {
    E::RemoveSelf(o);
}
void RemoveChildrenOfObject(Engine::GameObject* o) {
    E::RemoveChildren(o);
}
void RemoveChildrenOfTransform(Engine::Transform* t) {
    E::RemoveChildren(t);
}
// A script may leave out the last argument; it then counts as false.
void SetTransformOf(Engine::Transform* t, Engine::Transform* target, std::optional<bool> scale) {
    E::SetTransform(t, target, scale.value_or(false));
}
// Bound together with AxisScale under the name SetLocalScale: one number scales uniformly, three
// scale by axis.
void UniformScale(Engine::Transform* t, float s) {
    E::SetLocalScale(t, s);
}
void AxisScale(Engine::Transform* t, float x, float y, float z) {
    E::SetLocalScale(t, x, y, z);
}
// Byte arrays cross as Lua strings.
std::string PngOf(Engine::Texture2D* texture) {
    const auto bytes = E::EncodeToPNGData(texture);
    // Built from the byte range, not from a C string, so zero bytes inside the PNG data are kept.
    return std::string(bytes.begin(), bytes.end());
}

// The members that game objects and components share. Target picks the SetPos and GetPos instance
// for the class; the binder is returned so that the caller can chain more.
template <typename Target>
ClassBinder<Target>& AddSceneObjectMembers(ClassBinder<Target>& binder) {
    return binder.template Method<&RemoveSelfOf>("RemoveSelf")
        .template Method<&SetPosOf<Target>>("SetPos")
        .template Method<&GetPosOf<Target>>("GetPos");
}

}  // namespace

void AddObjectExtensions(ClassBinder<Engine::GameObject>& binder) {
    AddSceneObjectMembers(binder).Method<&RemoveChildrenOfObject>("RemoveChildren");
}

void AddObjectExtensions(ClassBinder<Engine::Component>& binder) {
    AddSceneObjectMembers(binder);
}

void AddObjectExtensions(Scripting::LuaEnv& env) {
    ClassBinder<Engine::Transform>(env, "Engine.Transform")
        .Method<&RemoveChildrenOfTransform>("RemoveChildren")
        .Method<&SetTransformOf>("SetTransform")
        .Method<&UniformScale, &AxisScale>("SetLocalScale")
        .Method<&E::SetLocalRotation>("SetLocalRotation")
        .Method<&E::DORotateToPoint>("DORotateToPoint")
        .PassToDerived();
    Scripting::BindOrExtend<Engine::Texture2D, Engine::Object>(env, "Engine.Texture2D")
        .Method<&PngOf>("EncodeToPNGData");
    Scripting::BindOrExtend<Engine::Text, Engine::Behaviour>(env, "Engine.Text")
        .Method<&E::DOFade>("DOFade")
        .PassToDerived();
    ClassBinder<Engine::ScrollRect>(env, "Engine.ScrollRect")
        .Method<&E::DOHorizontalNormalizedPos>("DOHorizontalNormalizedPos")
        .Method<&E::DOVerticalNormalizedPos>("DOVerticalNormalizedPos")
        .Method<&E::StopDragMove>("StopDragMove")
        .PassToDerived();
    ClassBinder<Engine::BoxCollider2D>(env, "Engine.BoxCollider2D").Method<&E::AttachSprite>("AttachSprite");
    // The static forms have no receiver to pick the class, so RemoveChildren, SetPos and GetPos
    // list one function for each accepted object type.
    ClassBinder<EngineObjectExtention>(env, "EngineObjectExtention")
        .StaticMethod<&RemoveSelfOf>("RemoveSelf")
        .StaticMethod<&RemoveChildrenOfObject, &RemoveChildrenOfTransform>("RemoveChildren")
        .StaticMethod<&PngOf>("EncodeToPNGData")
        .StaticMethod<&SetPosOf<Engine::GameObject>, &SetPosOf<Engine::Component>>("SetPos")
        .StaticMethod<&GetPosOf<Engine::GameObject>, &GetPosOf<Engine::Component>>("GetPos")
        .StaticMethod<&SetTransformOf>("SetTransform")
        .StaticMethod<&UniformScale, &AxisScale>("SetLocalScale")
        .StaticMethod<&E::SetLocalRotation>("SetLocalRotation")
        .StaticMethod<&E::AttachSprite>("AttachSprite")
        .StaticMethod<&E::DOFade>("DOFade")
        .StaticMethod<&E::DOHorizontalNormalizedPos>("DOHorizontalNormalizedPos")
        .StaticMethod<&E::DOVerticalNormalizedPos>("DOVerticalNormalizedPos")
        .StaticMethod<&E::DORotateToPoint>("DORotateToPoint")
        .StaticMethod<&E::StopDragMove>("StopDragMove");
}
