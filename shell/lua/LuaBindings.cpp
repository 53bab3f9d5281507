/*
 * Describes the host's classes to Lua. The Stack specialisations convert values between the Lua
 * stack and C++, small free functions adapt members whose signatures do not suit a script, and the
 * Bind functions list both under their script names. Scripts get the environment and the version
 * map as view objects that look up their owner on each call, so a view kept too long raises an
 * error and does not reach freed memory. BindLuaHostEngine binds the engine's classes together
 * with the host's extension methods; BindLuaHost adds the host's own classes.
 */
#include "shell/lua/LuaBindings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "scripting/engine/EngineBindings.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/assets/CDNLoader.h"
#include "shell/assets/Crypt.h"
#include "shell/assets/PathHelper.h"
#include "shell/lua/AssetRefContainer.h"
#include "shell/lua/EngineObjectExtention.h"
#include "shell/lua/LuaCanvasRaycastFilter.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/LuaEventTrigger.h"
#include "shell/lua/LuaManager.h"
#include "shell/lua/ObjectExtensionBindings.h"
#include "shell/lua/ReferenceContainer.h"

namespace {

// The packaged scripts a script hands to LuaManager:Initialize, as a table address -> bytes.
struct ScriptTable {
    LuaManager::LuaAssetsMap scripts;
};

// What LuaManager.luaEnv gives a script: the environment's maintenance, refused once it is gone.
struct LuaEnvView {
    // The token is shared and can outlive the environment; its L is null once the environment is
    // gone.
    Scripting::StateTokenPtr token;

    // Goes from the token to the environment on each use, so nothing here caches a pointer that
    // could go stale. The wrappers FullGc, Tick and MemoryKb all pass through this check.
    Scripting::LuaEnv& env() const {
        if (!token || !token->L) throw std::logic_error("the Lua environment is gone");
        return *Scripting::LuaEnv::From(token->L);
    }
};

// The live version map of a manager, as ResetCdnConfigFileVersionMap hands it to Lua to fill.
struct CdnVersionMapView {
    // A Ref, not a raw pointer: a script may keep the view after the manager is destroyed, and
    // get() then gives null.
    Engine::Ref<LuaManager> owner;

    // Returns the manager's own map by reference, so writes through the view take effect in the
    // manager at once.
    LuaManager::CdnConfigFileVersionMap& map() const {
        LuaManager* manager = owner.get();
        if (!manager) throw std::logic_error("its LuaManager has been destroyed");
        return manager->cdnConfigFileVersionMap();
    }
};

}  // namespace

namespace Scripting {

template <>
struct Stack<ScriptTable> {
    // Copies the whole table into C++ strings, so the result does not depend on the Lua table
    // afterwards.
    static ScriptTable Get(lua_State* L, int i) {
        if (!lua_istable(L, i)) ArgumentError(L, i, "table of script bytes by address");
        ScriptTable table;
        // The pushes below would shift the meaning of a negative index, so it is made absolute
        // before the walk.
        const int at = lua_absindex(L, i);
        // A nil key asks lua_next for the first pair.
        lua_pushnil(L);
        while (lua_next(L, at)) {
            // Tests the exact type, because lua_isstring would also accept numbers. Converting a
            // numeric key to a string in place would confuse lua_next.
            if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TSTRING) {
                // Removes the key and the value first, so that the error is raised with the stack
                // as it was on entry.
                lua_pop(L, 2);
                ArgumentError(L, i, "table of script bytes by address (strings only)");
            }
            // Key at -2, value at -1. Lua keys are unique, so emplace does not meet an address
            // twice.
            table.scripts.emplace(Stack<std::string>::Get(L, -2), Stack<std::string>::Get(L, -1));
            // Pops the value only; the key stays on top, as lua_next needs it to find the next
            // pair.
            lua_pop(L, 1);
        }
        return table;
    }
    // Looks at the type only. The entries are checked in Get, which can name the problem in its
    // error.
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
};

// A reference entry reaches Lua as a table {name = ..., value = ...}, by copy.
template <>
struct Stack<ObjectReference> {
    // Leaves one new table on the stack. Each field value is pushed on top of it, so the table is
    // at -2 when lua_setfield stores the value and pops it.
    static void Push(lua_State* L, const ObjectReference& reference) {
        lua_createtable(L, 0, 2);
        Stack<std::string>::Push(L, reference.name);
        lua_setfield(L, -2, "name");
        Stack<Engine::Object*>::Push(L, reference.value.get());
        lua_setfield(L, -2, "value");
    }
};

// SetValueForName takes any value: engine objects and strings count, anything else is nothing.
template <>
struct Stack<LuaComponent::NamedValue> {
    static LuaComponent::NamedValue Get(lua_State* L, int i) {
        // The exact type test keeps numbers out: 5 becomes monostate, not the string "5".
        if (lua_type(L, i) == LUA_TSTRING) return Stack<std::string>::Get(L, i);
        // ToBox comes first, so the object test is made only on values that are boxed userdata.
        if (ClassRegistry::ToBox(L, i) && Stack<Engine::Object*>::Is(L, i))
            return Stack<Engine::Object*>::Get(L, i);
        return std::monostate{};
    }
    // Accepts everything, so that an unsupported value gets to Get and becomes monostate there,
    // with no argument error.
    static bool Is(lua_State*, int) { return true; }
};

}  // namespace Scripting

namespace {

using Scripting::ClassBinder;
using Scripting::LuaFunction;

// ---- extension methods of scene objects and components ----------------------------------

template <typename Target>
LuaTable GetLuaTableOf(Target* target, std::optional<std::string> luaTypeName) {
    // The optional lets a script leave the type name out.
    return EngineObjectExtention::GetLuaTable(target, luaTypeName.value_or(""));
}

// A template over the target type, because GetRef is overloaded and a binding needs one exact
// function address for each type.
template <typename Target>
Engine::Object* GetRefOf(Target* target, std::string key) {
    return EngineObjectExtention::GetRef(target, key);
}

// Adds the two look-ups to the binder of either game objects or components. The "template" keyword
// is needed because the binder's type depends on Target.
template <typename Target>
void AddLookUps(ClassBinder<Target>& binder) {
    binder.template Method<&GetLuaTableOf<Target>>("GetLuaTable")
        .template Method<&GetRefOf<Target>>("GetRef");
}

// ---- LuaManager --------------------------------------------------------------------------

void Initialize(LuaManager* manager, ScriptTable scripts) {
    // The map is moved into a shared constant object, so the script bytes are not copied a second
    // time and the manager can hold on to them.
    manager->Initialize(std::make_shared<const LuaManager::LuaAssetsMap>(std::move(scripts.scripts)));
}

// Stops a missing function at registration, where the script that made the mistake is still on the
// call stack, and not later during an update.
LuaFunction RequireFunction(LuaFunction fn) {
    if (!fn.ref().isValid()) throw std::invalid_argument("a function is needed");
    return fn;
}

// The float variant passes one number to the Lua function on each call; the per-second variant
// below passes nothing.
void RegisterUpdate(LuaManager* manager, LuaFunction fn) {
    manager->RegisterUpdate(std::make_shared<const LuaFunctionAction<float>>(RequireFunction(std::move(fn))));
}
void UnregisterUpdate(LuaManager* manager, LuaFunction fn) {
    // Wraps the function in a new action, which is not the object that was registered. The manager
    // therefore has to match by the wrapped function and cannot go by address. No validity check
    // is made here, unlike in RegisterUpdate.
    manager->UnregisterUpdate(LuaFunctionAction<float>(std::move(fn)));
}
void RegisterUpdatePerSecond(LuaManager* manager, LuaFunction fn) {
    manager->RegisterUpdatePerSecond(
        std::make_shared<const LuaFunctionAction<>>(RequireFunction(std::move(fn))));
}
void UnregisterUpdatePerSecond(LuaManager* manager, LuaFunction fn) {
    manager->UnregisterUpdatePerSecond(LuaFunctionAction<>(std::move(fn)));
}

// Resets the map first and then returns a view of it, so a script can fill it directly with Add.
// The view does not keep the manager alive.
std::unique_ptr<CdnVersionMapView> ResetCdnConfigFileVersionMap(LuaManager* manager) {
    manager->ResetCdnConfigFileVersionMap();
    return std::make_unique<CdnVersionMapView>(CdnVersionMapView{manager});
}

std::unique_ptr<LuaEnvView> EnvOf(LuaManager* manager) {
    Scripting::LuaEnv* env = manager->luaEnv();
    // Before an environment exists, or after it is gone, the result is null and not a view that
    // fails on first use. The view gets the token and not the environment pointer.
    return env ? std::make_unique<LuaEnvView>(LuaEnvView{env->token()}) : nullptr;
}

// The accessors from here to SetDisposeFlag give the binder plain functions to use as getters and
// setters for the manager's public members.
Engine::TextAsset* EntryOf(LuaManager* manager) {
    return manager->LuaEntry.get();
}
void SetEntry(LuaManager* manager, Engine::TextAsset* entry) {
    manager->LuaEntry = entry;
}
bool InitializedOf(LuaManager* manager) {
    return manager->Initialized();
}
bool DisposeFlagOf(LuaManager* manager) {
    return manager->disposeLuaEnvWhenDestroy;
}
void SetDisposeFlag(LuaManager* manager, bool value) {
    manager->disposeLuaEnvWhenDestroy = value;
}

void FullGc(LuaEnvView* view) {
    view->env().FullGc();
}
void Tick(LuaEnvView* view) {
    view->env().Tick();
}
int MemoryKb(LuaEnvView* view) {
    return view->env().MemoryKb();
}

void MapAdd(CdnVersionMapView* view, std::string key, bool value) {
    // The index operator inserts or overwrites, which is why one function can serve as both Add
    // and set_Item. Adding "a" as true and then as false leaves one entry with the value false.
    view->map()[key] = value;
}
bool MapContainsKey(CdnVersionMapView* view, std::string key) {
    return view->map().contains(key);
}
// The result tells whether the key was present; removing an unknown key is not an error.
bool MapRemove(CdnVersionMapView* view, std::string key) {
    return view->map().erase(key) > 0;
}
void MapClear(CdnVersionMapView* view) {
    view->map().clear();
}
int MapCount(CdnVersionMapView* view) {
    // Narrowed to int, the integer type the property hands to scripts.
    return static_cast<int>(view->map().size());
}

// Binds the two view types and then the manager whose luaEnv and ResetCdnConfigFileVersionMap
// return them. A property given one function has a getter only, as with luaEnv and Initialized;
// LuaEntry and disposeLuaEnvWhenDestroy have a setter too.
void BindManager(Scripting::LuaEnv& env) {
    ClassBinder<LuaEnvView>(env, "LuaHost.LuaEnv")
        .Method<&FullGc>("FullGc")
        .Method<&Tick>("Tick")
        .Property<&MemoryKb>("memoryKb");
    ClassBinder<CdnVersionMapView>(env, "LuaHost.CdnConfigFileVersionMap")
        .Method<&MapAdd>("Add")
        .Method<&MapAdd>("set_Item")
        .Method<&MapContainsKey>("ContainsKey")
        .Method<&MapRemove>("Remove")
        .Method<&MapClear>("Clear")
        .Property<&MapCount>("Count");
    // Names without LuaManager:: refer to the adapters above, the others to the class's own
    // members. The pause state is read through the applicationPaused property but changed through
    // the separate SetApplicationPaused method.
    ClassBinder<LuaManager>(env, "LuaManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&LuaManager::Instance>("Instance")
        .Property<&EnvOf>("luaEnv")
        .Property<&InitializedOf>("Initialized")
        .Property<&EntryOf, &SetEntry>("LuaEntry")
        .Property<&DisposeFlagOf, &SetDisposeFlag>("disposeLuaEnvWhenDestroy")
        .Method<&Initialize>("Initialize")
        .Method<&LuaManager::CreateLuaComponentByName>("CreateLuaComponentByName")
        .Method<&ResetCdnConfigFileVersionMap>("ResetCdnConfigFileVersionMap")
        .StaticMethod<&LuaManager::CheckLuaValid>("CheckLuaValid")
        .StaticMethod<&LuaManager::HttpGet>("HttpGet")
        .Method<&LuaManager::OnApplicationFocus>("OnApplicationFocus")
        .Method<&LuaManager::OnApplicationPause>("OnApplicationPause")
        .Method<&LuaManager::HostCallLuaMethod>("HostCallLuaMethod")
        .Method<&RegisterUpdate>("RegisterUpdate")
        .Method<&UnregisterUpdate>("UnregisterUpdate")
        .Method<&RegisterUpdatePerSecond>("RegisterUpdatePerSecond")
        .Method<&UnregisterUpdatePerSecond>("UnregisterUpdatePerSecond")
        .Method<&LuaManager::ClearComponentsUpdate>("ClearComponentsUpdate")
        .Method<&LuaManager::GetMemory>("GetMemory")
        .StaticProperty<&Engine::Application::isPaused>("applicationPaused")
        .StaticMethod<&Engine::Application::SetPaused>("SetApplicationPaused");
}

// ---- Lua components and containers -------------------------------------------------------

void SetValueForName(LuaComponent* component, std::string name, LuaComponent::NamedValue value) {
    component->SetValueForName(name, value);
}

// Scripts see a content reference as its plain id string; InitAssetRef wraps such a string again
// for Init.
std::string AssetRefOf(AssetRefContainer* container) {
    return container->assetRef.contentId;
}
void InitAssetRef(AssetRefContainer* container, std::string contentId) {
    container->Init(Engine::ContentRef{std::move(contentId)});
}

// Binds DisposableBehaviour ahead of LuaComponent and LuaCanvasRaycastFilter, which name it as
// their base and so share its LuaDispose. A class added here that holds Lua references should name
// the same base.
void BindComponents(Scripting::LuaEnv& env) {
    ClassBinder<DisposableBehaviour>(env, "DisposableBehaviour")
        .Base<Engine::Behaviour>()
        .Method<&DisposableBehaviour::LuaDispose>("LuaDispose");
    ClassBinder<LuaComponent>(env, "LuaComponent")
        .Base<DisposableBehaviour>()
        .Property<&LuaComponent::type>("type")
        .Method<&LuaComponent::GetLuaTable>("GetLuaTable")
        .Method<&LuaComponent::Call>("Call")
        .Method<&LuaComponent::SetStrings>("SetStrings")
        .Method<&SetValueForName>("SetValueForName")
        .Method<&LuaComponent::SetType>("SetType")
        .Method<&LuaComponent::GenLuaCode>("GenLuaCode")
        .Method<&LuaComponent::RemoveString>("RemoveString")
        .Method<&LuaComponent::AddObjectReference>("AddObjectReference")
        .Method<&LuaComponent::ClearNone>("ClearNone")
        .Method<&LuaComponent::PrintAll>("PrintAll");
    // ObjReference hands out entries as table copies, so changing such a table in Lua leaves the
    // container as it was. AddObjectReference and ClearReference act on the container itself.
    ClassBinder<ReferenceContainer>(env, "ReferenceContainer")
        .Base<Engine::Behaviour>()
        .Field<&ReferenceContainer::IsNeedSetValueToLua>("IsNeedSetValueToLua")
        .Property<&ReferenceContainer::ObjReference>("ObjReference")
        .Method<&ReferenceContainer::Init>("Init")
        .Method<&ReferenceContainer::GetObjRefByName>("GetObjRefByName")
        .Method<&ReferenceContainer::ClearReference>("ClearReference")
        .Method<&ReferenceContainer::AddObjectReference>("AddObjectReference")
        .Method<&ReferenceContainer::ClearNone>("ClearNone")
        .Method<&ReferenceContainer::PrintAll>("PrintAll");
    // The bound base is Engine::Behaviour, although the C++ class derives from PooledInstance. The
    // members assetRef and deadTime are inherited, so they are listed here for scripts to see
    // them.
    ClassBinder<AssetRefContainer>(env, "AssetRefContainer")
        .Base<Engine::Behaviour>()
        .Property<&AssetRefOf>("assetRef")
        .Field<&AssetRefContainer::deadTime>("deadTime")
        .Property<&AssetRefContainer::luaComponents>("m_luaComponents")
        .Method<&InitAssetRef>("Init")
        .Method<&AssetRefContainer::Reinit>("Reinit")
        .Method<&AssetRefContainer::Cleanup>("Cleanup");
    ClassBinder<LuaCanvasRaycastFilter>(env, "LuaCanvasRaycastFilter")
        .Base<DisposableBehaviour>()
        .Field<&LuaCanvasRaycastFilter::defaultValid>("defaultValid")
        .Field<&LuaCanvasRaycastFilter::OnLuaIsRaycastLocationValid>("OnLuaIsRaycastLocationValid")
        .Method<&LuaCanvasRaycastFilter::IsRaycastLocationValid>("IsRaycastLocationValid");
    // The OnLua members are bound as fields and not as methods: they hold the handlers, and
    // ClearLuaEvent is the method bound beside them.
    ClassBinder<LuaEventTrigger>(env, "LuaEventTrigger")
        .Base<Engine::Behaviour>()
        .Field<&LuaEventTrigger::m_bPressed>("m_bPressed")
        .Field<&LuaEventTrigger::m_pointerId>("m_pointerId")
        .Field<&LuaEventTrigger::OnLuaBeginDrag>("OnLuaBeginDrag")
        .Field<&LuaEventTrigger::OnLuaDrag>("OnLuaDrag")
        .Field<&LuaEventTrigger::OnLuaEndDrag>("OnLuaEndDrag")
        .Field<&LuaEventTrigger::OnLuaPointerClick>("OnLuaPointerClick")
        .Field<&LuaEventTrigger::OnLuaPointerDown>("OnLuaPointerDown")
        .Field<&LuaEventTrigger::OnLuaPointerExit>("OnLuaPointerExit")
        .Field<&LuaEventTrigger::OnLuaPointerUp>("OnLuaPointerUp")
        .Field<&LuaEventTrigger::OnLuaScroll>("OnLuaScroll")
        .Method<&LuaEventTrigger::ResetPressedState>("ResetPressedState")
        .Method<&LuaEventTrigger::ClearLuaEvent>("ClearLuaEvent");
    // GetLuaTable and GetRef each list two functions under one name, one for game objects and one
    // for components, so a script can pass either.
    ClassBinder<EngineObjectExtention>(env, "EngineObjectExtention")
        .StaticMethod<&EngineObjectExtention::IsNull>("IsNull")
        .StaticMethod<&GetLuaTableOf<Engine::GameObject>, &GetLuaTableOf<Engine::Component>>("GetLuaTable")
        .StaticMethod<&GetRefOf<Engine::GameObject>, &GetRefOf<Engine::Component>>("GetRef");
}

// ---- the loose-file store ----------------------------------------------------------------

void CryptBytes(std::string& bytes) {
    Crypt::CryptBytes(bytes);
}

// The callback gets the sprite (or nil) before LoadImage returns; Lua holds a share of it.
void LoadImageFor(std::string fullPath, std::function<void(std::shared_ptr<Engine::Sprite>)> callback) {
    // Capturing the callback by reference is valid only because LoadImage calls back before it
    // returns. If loading became asynchronous, the lambda would need its own copy.
    CDNLoader::LoadImage(fullPath, [&callback](std::shared_ptr<Engine::Sprite> sprite) {
        // Calling an empty std::function would throw, so a missing callback is passed over.
        if (callback) callback(std::move(sprite));
    });
}

// Binds three classes through static methods alone, so scripts need no instance of them. LoadImage
// and CryptBytes go through the adapters above; the rest are bound directly.
void BindFileStore(Scripting::LuaEnv& env) {
    ClassBinder<CDNLoader>(env, "CDNLoader")
        .StaticMethod<&CDNLoader::LoadText>("LoadText")
        .StaticMethod<&LoadImageFor>("LoadImage");
    ClassBinder<Crypt>(env, "Crypt")
        .StaticMethod<&CryptBytes>("CryptBytes")
        .StaticMethod<&Crypt::CryptStringWithKey>("CryptStringWithKey")
        .StaticMethod<&Crypt::CryptFile>("CryptFile")
        .StaticMethod<&Crypt::IsEncrypted>("IsEncrypted");
    ClassBinder<PathHelper>(env, "PathHelper")
        .StaticMethod<&PathHelper::GetWritablePath>("GetWritablePath")
        .StaticMethod<&PathHelper::GetCdnPath>("GetCdnPath")
        .StaticMethod<&PathHelper::GetExtension>("GetExtension");
}

}  // namespace

// Hands BindEngine two hooks that add the host's extension methods to the game object and
// component binders while those classes are being bound. The hooks capture nothing, so they do not
// depend on this function's locals.
void BindLuaHostEngine(Scripting::LuaEnv& env) {
    Scripting::EngineExtensions extensions;
    extensions.gameObject = [](ClassBinder<Engine::GameObject>& binder) {
        AddLookUps(binder);
        AddObjectExtensions(binder);
    };
    extensions.component = [](ClassBinder<Engine::Component>& binder) {
        AddLookUps(binder);
        AddObjectExtensions(binder);
    };
    Scripting::BindEngine(env, extensions);
    // This overload takes the whole environment and not one class binder, and runs once BindEngine
    // has returned.
    AddObjectExtensions(env);
}

// The classes bound here name Engine::Behaviour as a base, but none of the three functions binds
// it; that belongs to the engine's bindings.
void BindLuaHost(Scripting::LuaEnv& env) {
    BindManager(env);
    BindComponents(env);
    BindFileStore(env);
}
