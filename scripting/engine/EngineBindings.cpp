/*
 * Builds the script-side view of the engine: BindEngine runs each group of bindings in a fixed
 * order, bases before the classes that derive from them. The free functions adapt engine calls to
 * what the binder can pass, turning optional script arguments into defaults, enums into numbers,
 * and paths and bytes into strings. BindObjects also lets the host add members to GameObject and
 * Component through the extension hooks. The order in BindEngine is part of the design, so a new
 * group belongs after the ones whose classes it builds on.
 */
#include "scripting/engine/EngineBindings.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "scripting/engine/AssetBindings.h"
#include "scripting/engine/ContentBindings.h"
#include "scripting/engine/PhysicsBindings.h"
#include "scripting/engine/RenderBindings.h"
#include "scripting/engine/RoutineBindings.h"
#include "scripting/engine/SceneBindings.h"
#include "scripting/engine/ScrollViewBindings.h"
#include "scripting/engine/TweenBindings.h"
#include "scripting/engine/TypeArg.h"
#include "scripting/engine/UiBindings.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCoroutine.h"
#include "scripting/lua/ValueTypes.h"

namespace Scripting {
namespace {

using namespace Engine;

// Component look-ups by typeof(...) or by name.
Component* FindComponent(const GameObject* go, const TypeArg& type) {
    // No object, an unresolved type, or a class without an instance test all count as "not found"
    // and give null, not an error.
    if (!go || !type.cls || !type.cls->isInstance) return nullptr;
    for (const auto& c : go->components()) {
        // A component that is no longer alive can still be in the list, so it is skipped; the
        // first live match in list order wins. The returned pointer is borrowed, as the game
        // object keeps the ownership.
        if (c->isAlive() && type.cls->isInstance(c.get())) return c.get();
    }
    return nullptr;
}

Component* GetComponentOf(GameObject* go, TypeArg type) { return FindComponent(go, type); }

// The engine collects every Component and the script type filters them afterwards, because the
// type is known only at run time and cannot be the template argument. Inactive objects are left
// out unless the script passes true. An unresolved type gives an empty list; `go` itself must not
// be null.
std::vector<Component*> GetComponentsInChildrenOf(GameObject* go, TypeArg type, std::optional<bool> includeInactive) {
    std::vector<Component*> out;
    if (!type.cls || !type.cls->isInstance) return out;
    for (Component* c : go->GetComponentsInChildren<Component>(includeInactive.value_or(false))) {
        if (type.cls->isInstance(c)) out.push_back(c);
    }
    return out;
}

// Builds the full filtered list and takes its first entry, so it costs as much as the plural form
// and follows the same order and defaults.
Component* GetComponentInChildrenOf(GameObject* go, TypeArg type, std::optional<bool> includeInactive) {
    auto all = GetComponentsInChildrenOf(go, type, includeInactive);
    return all.empty() ? nullptr : all.front();
}

// Searches the owner's whole component list, self included, so asking a component for its own type
// can return that component or an earlier one of the same type.
Component* ComponentGetComponent(Component* self, TypeArg type) { return FindComponent(self->gameObject(), type); }

GameObject* NewGameObject(std::optional<std::string> name) { return GameObject::Create(name.value_or("New Game Object")); }

void InvokeLater(Behaviour* self, std::string name, float seconds) { self->Invoke(std::move(name), seconds); }
// Leaving out the name selects the overload without arguments. An empty string still counts as a
// name.
void CancelInvokes(Behaviour* self, std::optional<std::string> name) {
    if (name) self->CancelInvoke(*name);
    else self->CancelInvoke();
}
bool IsInvoking(Behaviour* self, std::string name) { return self->IsInvoking(name); }

void Destroy(Object* object) { Object::Destroy(object); }
void DestroyImmediate(Object* object) { Object::DestroyImmediate(object); }
void DontDestroyOnLoad(Object* object) { Object::DontDestroyOnLoad(object); }
// Without a parent argument the copy is made with a null parent.
GameObject* InstantiateObject(GameObject* original, std::optional<Transform*> parent) {
    return Instantiate(original, parent.value_or(nullptr));
}

// Reads the Lua stack directly instead of taking an Object*, so that nil, a missing argument and
// an object that has died can all be examined. Nil or nothing gives true, a box whose object is
// dead gives true, and a live box or a value for which ToBox finds no box gives false. Index 1
// serves both `x:IsNull()` and `IsNull(x)`.
bool IsNull(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return true;
    const Box* box = ClassRegistry::ToBox(L, 1);
    return box && !box->isAlive();
}

// Scripts compare this number with Engine.InputButton, whose values BindCameraAndPointers
// registers.
int ButtonOf(PointerEventData* data) { return static_cast<int>(data->button); }

std::string TextOf(TextAsset* asset) { return std::string(asset->text()); }
// The string is built from pointer and length, so zero bytes survive: the bytes 41 00 42 arrive as
// a string of length 3, not 1.
std::string BytesOf(TextAsset* asset) {
    const auto bytes = asset->bytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string ObjectName(Object* o) { return o->name(); }
void SetObjectName(Object* o, std::string name) { o->SetName(std::move(name)); }
Transform* TransformParent(Transform* t) { return t->parent(); }
// Assigning `parent` passes the same true that SetParentWithFlag uses when its flag is left out,
// so `t.parent = p` and `t:SetParent(p)` behave alike. Change the two together.
void SetTransformParent(Transform* t, Transform* parent) { t->SetParent(parent, true); }
void SetParentWithFlag(Transform* t, Transform* parent, std::optional<bool> worldPositionStays) {
    t->SetParent(parent, worldPositionStays.value_or(true));
}

void Log(std::string message) { Debug::Log(message); }
void LogWarning(std::string message) { Debug::LogWarning(message); }
void LogError(std::string message) { Debug::LogError(message); }

// The fallback is optional for scripts, and 0 is passed when it is missing; the float and string
// versions pass 0.0 and "". A script that must tell a stored 0 from a missing key asks HasKey.
int GetInt(std::string key, std::optional<int> fallback) { return PlayerPrefs::GetInt(key, fallback.value_or(0)); }
float GetFloat(std::string key, std::optional<float> fallback) {
    return PlayerPrefs::GetFloat(key, fallback.value_or(0.0f));
}
std::string GetString(std::string key, std::optional<std::string> fallback) {
    return PlayerPrefs::GetString(key, fallback.value_or(""));
}
void SetInt(std::string key, int value) { PlayerPrefs::SetInt(key, value); }
void SetFloat(std::string key, float value) { PlayerPrefs::SetFloat(key, value); }
void SetString(std::string key, std::string value) { PlayerPrefs::SetString(key, value); }
bool HasKey(std::string key) { return PlayerPrefs::HasKey(key); }
void DeleteKey(std::string key) { PlayerPrefs::DeleteKey(key); }
bool SavePrefs() { return PlayerPrefs::Save(); }

std::string PersistentDataPath() { return Application::persistentDataPath().string(); }
std::string DataPath() { return Application::dataPath().string(); }
// The number corresponds to Engine.NetworkReachability, registered at the end of BindServices. The
// language below crosses as a name instead, so it needs no enum.
int Reachability() { return static_cast<int>(Application::internetReachability()); }
std::string SystemLanguageText() { return std::string(SystemLanguageName(Application::systemLanguage())); }

void BindObjects(LuaEnv& env, const EngineExtensions& extensions) {
    // Registered first in this function because the classes after it name Object as their base,
    // directly or through Component.
    ClassBinder<Object>(env, "Engine.Object")
        .Property<&ObjectName, &SetObjectName>("name")
        .Method<&IsNull>("IsNull")
        .Method<&Object::GetInstanceID>("GetInstanceID")
        .StaticMethod<&Destroy>("Destroy")
        .StaticMethod<&DestroyImmediate>("DestroyImmediate")
        .StaticMethod<&DontDestroyOnLoad>("DontDestroyOnLoad")
        .StaticMethod<&InstantiateObject>("Instantiate");
    // Held in a named variable, unlike most binders here, so that the host's hook can go on adding
    // members to the same class.
    ClassBinder<GameObject> gameObject(env, "Engine.GameObject");
    gameObject.Base<Object>()
        .Factory<&NewGameObject>()
        .Property<&GameObject::transform>("transform")
        .Property<&GameObject::activeSelf>("activeSelf")
        .Property<&GameObject::activeInHierarchy>("activeInHierarchy")
        .Property<&GameObject::layer, &GameObject::SetLayer>("layer")
        .Property<&GameObject::tag>("tag")
        .Method<&GameObject::SetActive>("SetActive")
        .Method<&GameObject::CompareTag>("CompareTag")
        .Method<&GetComponentOf>("GetComponent")
        .Method<&GetComponentInChildrenOf>("GetComponentInChildren")
        .Method<&GetComponentsInChildrenOf>("GetComponentsInChildren")
        .StaticMethod<&GameObject::Find>("Find")
        .StaticMethod<&GameObject::FindWithTag>("FindWithTag");
    // The hook is optional and runs after the built-in members are in place.
    if (extensions.gameObject) extensions.gameObject(gameObject);
    // Component is kept in a variable for the same reason, and its hook runs before Behaviour and
    // Transform are bound on top of it.
    ClassBinder<Component> component(env, "Engine.Component");
    component.Base<Object>()
        .Property<&Component::gameObject>("gameObject")
        .Property<&Component::transform>("transform")
        .Method<&ComponentGetComponent>("GetComponent");
    if (extensions.component) extensions.component(component);
    ClassBinder<Behaviour>(env, "Engine.Behaviour")
        .Base<Component>()
        .Property<&Behaviour::enabled, &Behaviour::SetEnabled>("enabled")
        .Property<&Behaviour::isActiveAndEnabled>("isActiveAndEnabled")
        .Method<&InvokeLater>("Invoke")
        .Method<&CancelInvokes>("CancelInvoke")
        .Method<&IsInvoking>("IsInvoking");
    // Properties with one accessor, such as `lossyScale` and `childCount`, are read-only for
    // scripts; those with two can be assigned. `parent` goes through the two wrappers because the
    // engine's SetParent takes a flag as well.
    ClassBinder<Transform>(env, "Engine.Transform")
        .Base<Component>()
        .Property<&Transform::localPosition, &Transform::SetLocalPosition>("localPosition")
        .Property<&Transform::position, &Transform::SetPosition>("position")
        .Property<&Transform::localRotation, &Transform::SetLocalRotation>("localRotation")
        .Property<&Transform::rotation, &Transform::SetRotation>("rotation")
        .Property<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles")
        .Property<&Transform::eulerAngles, &Transform::SetEulerAngles>("eulerAngles")
        .Property<&Transform::localScale, &Transform::SetLocalScale>("localScale")
        .Property<&Transform::lossyScale>("lossyScale")
        .Property<&TransformParent, &SetTransformParent>("parent")
        .Property<&Transform::childCount>("childCount")
        .Method<&Transform::GetChild>("GetChild")
        .Method<&Transform::Find>("Find")
        .Method<&SetParentWithFlag>("SetParent")
        .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
        .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .Method<&Transform::SetAsLastSibling>("SetAsLastSibling")
        .Method<&Transform::IsChildOf>("IsChildOf")
        .Method<&Transform::TransformPoint>("TransformPoint")
        .Method<&Transform::InverseTransformPoint>("InverseTransformPoint");
    ClassBinder<TextAsset>(env, "Engine.TextAsset")
        .Base<Object>()
        .Property<&TextOf>("text")
        .Property<&BytesOf>("bytes");
}

// Camera derives from Behaviour, so this has to run after BindObjects.
void BindCameraAndPointers(LuaEnv& env) {
    ClassBinder<Camera>(env, "Engine.Camera")
        .Base<Behaviour>()
        .StaticProperty<&Camera::main>("main")
        .Property<&Camera::orthographic, &Camera::SetOrthographic>("orthographic")
        .Property<&Camera::orthographicSize, &Camera::SetOrthographicSize>("orthographicSize")
        .Property<&Camera::fieldOfView, &Camera::SetFieldOfView>("fieldOfView")
        .Property<&Camera::depth, &Camera::SetDepth>("depth")
        .Property<&Camera::pixelWidth>("pixelWidth")
        .Property<&Camera::pixelHeight>("pixelHeight")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
        .Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
        .Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint");
    // Has no Base, so it inherits none of the members of Engine.Object, such as GetInstanceID.
    // Plain data members are bound with Field; the button and the three objects involved in the
    // event go through functions.
    ClassBinder<PointerEventData>(env, "Engine.PointerEventData")
        .Field<&PointerEventData::pointerId>("pointerId")
        .Field<&PointerEventData::position>("position")
        .Field<&PointerEventData::delta>("delta")
        .Field<&PointerEventData::pressPosition>("pressPosition")
        .Field<&PointerEventData::scrollDelta>("scrollDelta")
        .Field<&PointerEventData::clickCount>("clickCount")
        .Field<&PointerEventData::clickTime>("clickTime")
        .Field<&PointerEventData::dragging>("dragging")
        .Field<&PointerEventData::eligibleForClick>("eligibleForClick")
        .Property<&ButtonOf>("button")
        .Property<&PointerEventData::pointerEnter>("pointerEnter")
        .Property<&PointerEventData::pointerPress>("pointerPress")
        .Property<&PointerEventData::pointerDrag>("pointerDrag");
    // These literals are what ButtonOf's numbers are compared with, so they have to match the
    // engine's button enum.
    EnumBinder(env, "Engine.InputButton").Value("Left", 0).Value("Right", 1).Value("Middle", 2);
}

void BindScreen(LuaEnv& env) {
    ClassBinder<Screen>(env, "Engine.Screen")
        .StaticProperty<&Screen::width>("width")
        .StaticProperty<&Screen::height>("height")
        .StaticProperty<&Screen::dpi>("dpi");
}

void BindServices(LuaEnv& env) {
    BindScreen(env);
    // Only the time scale, target frame rate and fixed step have setters; the remaining values are
    // read-only for scripts.
    ClassBinder<Time>(env, "Engine.Time")
        .StaticProperty<&Time::deltaTime>("deltaTime")
        .StaticProperty<&Time::unscaledDeltaTime>("unscaledDeltaTime")
        .StaticProperty<&Time::time>("time")
        .StaticProperty<&Time::unscaledTime>("unscaledTime")
        .StaticProperty<&Time::realtimeSinceStartup>("realtimeSinceStartup")
        .StaticProperty<&Time::timeSinceLevelLoad>("timeSinceLevelLoad")
        .StaticProperty<&Time::frameCount>("frameCount")
        .StaticProperty<&Time::timeScale, &Time::SetTimeScale>("timeScale")
        .StaticProperty<&Time::targetFrameRate, &Time::SetTargetFrameRate>("targetFrameRate")
        .StaticProperty<&Time::fixedDeltaTime, &Time::SetFixedDeltaTime>("fixedDeltaTime");
    ClassBinder<Debug>(env, "Engine.Debug")
        .StaticMethod<&Log>("Log")
        .StaticMethod<&LogWarning>("LogWarning")
        .StaticMethod<&LogError>("LogError");
    // The setters here do not call Save themselves. Scripts do so through `Save`, which reports
    // success as a bool.
    ClassBinder<PlayerPrefs>(env, "Engine.PlayerPrefs")
        .StaticMethod<&GetInt>("GetInt")
        .StaticMethod<&GetFloat>("GetFloat")
        .StaticMethod<&GetString>("GetString")
        .StaticMethod<&SetInt>("SetInt")
        .StaticMethod<&SetFloat>("SetFloat")
        .StaticMethod<&SetString>("SetString")
        .StaticMethod<&HasKey>("HasKey")
        .StaticMethod<&DeleteKey>("DeleteKey")
        .StaticMethod<&SavePrefs>("Save");
    ClassBinder<Application>(env, "Engine.Application")
        .StaticProperty<&Application::isPlaying>("isPlaying")
        .StaticProperty<&PersistentDataPath>("persistentDataPath")
        .StaticProperty<&DataPath>("dataPath")
        .StaticProperty<&Application::identifier>("identifier")
        .StaticProperty<&Reachability>("internetReachability")
        .StaticProperty<&SystemLanguageText>("systemLanguage")
        .StaticProperty<&Application::systemCopyBuffer, &Application::SetSystemCopyBuffer>("systemCopyBuffer")
        .StaticMethod<&Application::Quit>("Quit");
    ClassBinder<SystemInfo>(env, "Engine.SystemInfo")
        .StaticProperty<&SystemInfo::deviceModel>("deviceModel")
        .StaticProperty<&SystemInfo::deviceUniqueIdentifier>("deviceUniqueIdentifier")
        .StaticProperty<&SystemInfo::operatingSystem>("operatingSystem");
    // Has to stay in step with the engine's enum, because Reachability returns the raw number.
    EnumBinder(env, "Engine.NetworkReachability")
        .Value("NotReachable", 0)
        .Value("ReachableViaCarrierDataNetwork", 1)
        .Value("ReachableViaLocalAreaNetwork", 2);
}

}  // namespace

void BindEngine(LuaEnv& env, const EngineExtensions& extensions) {
    // Value types go first, ahead of the classes whose members pass them.
    BindValueTypes(env);
    BindCoroutineSupport(env);  // AsyncOperation, which routine results derive from
    // Comes before BindContent, whose scene result names RoutineOperation as its base.
    BindRoutines(env);
    // Supplies the Object, Component and Behaviour bases that later groups build on, such as the
    // assets and the camera.
    BindObjects(env, extensions);
    BindTweens(env);  // adds the Transform shortcuts: before any class derived from Transform
    BindUi(env);
    BindAssets(env);
    BindScenes(env);
    BindContent(env);
    BindCameraAndPointers(env);
    BindServices(env);
    BindPhysics(env);
    BindScrollViews(env);
    BindRender(env);
    InstallTypeof(env.state());
    // The global runs the same function as the method because Lua cannot call a method on nil:
    // `x:IsNull()` raises an error when x is nil, while `IsNull(x)` gives true. lua_pushcfunction
    // is a macro, and the extra parentheses keep the comma between the template arguments from
    // splitting its second argument in two.
    lua_pushcfunction(env.state(), (&binding::Dispatch<false, &IsNull>));
    lua_setglobal(env.state(), "IsNull");
}

}  // namespace Scripting
