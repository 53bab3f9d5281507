#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/Pooled.h"
#include "scripting/lua/Stack.h"

namespace Scripting {

// Logs that a C++ type reached Lua without a binding (it arrives as nil).
void ReportUnboundType(const char* mangledName);

template <typename T>
const ClassInfo* ClassOf(lua_State* L) {
    return LuaEnv::From(L)->classes().Find(typeid(T));
}

// Pushes a bound object with the ownership its kind calls for (see docs/lua-bindings.md).
template <typename T>
void PushObject(lua_State* L, T* object, Ownership ownership) {
    ClassRegistry& registry = LuaEnv::From(L)->classes();
    const ClassInfo* cls = registry.Find(typeid(T));
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        if (!cls) cls = registry.Find(typeid(Engine::Object));  // the most derived bound class is found below
    }
    if (!object || !cls) {
        // Not a Lua error: this may run outside any protected call (arguments of a call into Lua).
        if (object) ReportUnboundType(typeid(T).name());
        lua_pushnil(L);
        return;
    }
    Box box;
    box.ownership = ownership;
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        if (!object->isAlive()) {
            lua_pushnil(L);
            return;
        }
        // The most derived bound class, so that its members are reachable.
        if (const ClassInfo* dynamic = registry.FindByName(object->GetType().fullName)) cls = dynamic;
        box.ptr = static_cast<Engine::Object*>(object);
        box.ownership = Ownership::Engine;
        box.life = object->lifeToken();
    } else {
        box.ptr = object;
        if constexpr (std::is_base_of_v<Pooled, T>) {
            if (ownership == Ownership::Pooled) {
                box.life = object->poolLife();
                box.generation = object->poolGeneration();
                box.currentGeneration = &static_cast<const Pooled*>(object)->generationRef();
            }
        }
        if (ownership == Ownership::Lua) box.deleter = [](void* p) { delete static_cast<T*>(p); };
    }
    box.cls = cls;
    registry.PushBox(L, box);
}

template <typename T>
constexpr Ownership DefaultOwnership() {
    if constexpr (std::is_base_of_v<Engine::Object, T>) return Ownership::Engine;
    else if constexpr (std::is_base_of_v<Pooled, T>) return Ownership::Pooled;
    else return Ownership::Borrowed;
}

// The object at index as a T*: nil and destroyed engine objects read as null; another class
// or a released pooled object is an argument error.
template <typename T>
T* GetObject(lua_State* L, int index, bool required) {
    if (lua_isnoneornil(L, index)) return nullptr;
    const Box* box = ClassRegistry::ToBox(L, index);
    const ClassInfo* wanted = ClassOf<T>(L);
    void* raw = box && wanted ? ClassRegistry::Cast(*box, wanted) : nullptr;
    if (!raw) ArgumentError(L, index, wanted ? wanted->fullName.c_str() : typeid(T).name());
    if (!box->isAlive()) {
        if (box->ownership == Ownership::Engine && !required) return nullptr;
        ClassRegistry::CheckAlive(L, *box, "argument");
    }
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return dynamic_cast<T*>(static_cast<Engine::Object*>(raw));
    } else {
        return static_cast<T*>(raw);
    }
}

template <typename T>
bool IsObject(lua_State* L, int index) {
    if (lua_isnil(L, index)) return true;
    const Box* box = ClassRegistry::ToBox(L, index);
    const ClassInfo* wanted = ClassOf<T>(L);
    return box && wanted && ClassRegistry::Cast(*box, wanted) != nullptr;
}

template <typename T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
    using Plain = std::remove_const_t<T>;
    static void Push(lua_State* L, T* v) { PushObject<Plain>(L, const_cast<Plain*>(v), DefaultOwnership<Plain>()); }
    static T* Get(lua_State* L, int i) { return GetObject<Plain>(L, i, false); }
    static bool Is(lua_State* L, int i) { return IsObject<Plain>(L, i); }
};

template <typename T>
struct Stack<Engine::Ref<T>> {
    static void Push(lua_State* L, const Engine::Ref<T>& v) { Stack<T*>::Push(L, v.get()); }
    static Engine::Ref<T> Get(lua_State* L, int i) { return Engine::Ref<T>(Stack<T*>::Get(L, i)); }
    static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
};

// An object shared between C++ and Lua (async operations): Lua holds one share.
template <typename T>
struct Stack<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& v) {
        ClassRegistry& registry = LuaEnv::From(L)->classes();
        const ClassInfo* cls = registry.Find(typeid(T));
        if (!v || !cls) {
            if (v && !cls) luaL_error(L, "type %s is not bound to Lua", typeid(T).name());
            lua_pushnil(L);
            return;
        }
        Box box;
        box.cls = cls;
        box.ptr = v.get();
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            // Engine objects keep their Object* in every box (see ClassRegistry::Cast).
            if (const ClassInfo* dynamic = registry.FindByName(v->GetType().fullName)) box.cls = dynamic;
            box.ptr = static_cast<Engine::Object*>(v.get());
        }
        box.ownership = Ownership::Shared;
        box.shared = v;
        registry.PushBox(L, box);
    }
    static std::shared_ptr<T> Get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        const Box* box = ClassRegistry::ToBox(L, i);
        const ClassInfo* wanted = ClassOf<T>(L);
        void* raw = box && wanted ? ClassRegistry::Cast(*box, wanted) : nullptr;
        if (!raw || box->ownership != Ownership::Shared) ArgumentError(L, i, wanted ? wanted->fullName.c_str() : "object");
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            return std::shared_ptr<T>(box->shared, dynamic_cast<T*>(static_cast<Engine::Object*>(raw)));
        } else {
            return std::shared_ptr<T>(box->shared, static_cast<T*>(raw));
        }
    }
    static bool Is(lua_State* L, int i) {
        const Box* box = ClassRegistry::ToBox(L, i);
        const ClassInfo* wanted = ClassOf<T>(L);
        return lua_isnil(L, i) || (box && wanted && box->ownership == Ownership::Shared &&
                                   ClassRegistry::Cast(*box, wanted) != nullptr);
    }
};

// A C++ object handed to Lua for good: the garbage collector deletes it.
template <typename T>
struct Stack<std::unique_ptr<T>> {
    static void Push(lua_State* L, std::unique_ptr<T> v) { PushObject<T>(L, v.release(), Ownership::Lua); }
};

}  // namespace Scripting
