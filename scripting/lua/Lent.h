#pragma once

#include <memory>

#include "engine/core/LifeToken.h"
#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/Stack.h"

namespace Scripting {

// A C++ object lent to Lua for the length of one call: Lua reads and writes the object itself,
// and a script that keeps the value past the call gets a clear error instead of stale or freed
// memory. Lives on the lender's stack around the call.
template <typename T>
class Lent {
public:
    explicit Lent(T& value) : value_(&value), life_(std::make_shared<Engine::LifeToken>()) {}
    ~Lent() { life_->alive.store(false, std::memory_order_relaxed); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

    T* get() const { return value_; }
    const Engine::LifeTokenPtr& life() const { return life_; }

private:
    T* value_;
    Engine::LifeTokenPtr life_;
};

template <typename T>
struct Stack<Lent<T>> {
    static void Push(lua_State* L, const Lent<T>& lent) {
        ClassRegistry& registry = LuaEnv::From(L)->classes();
        const ClassInfo* cls = registry.Find(typeid(T));
        if (!cls) {
            lua_pushnil(L);
            return;
        }
        Box box;
        box.cls = cls;
        box.ptr = lent.get();
        box.ownership = Ownership::Lent;
        box.life = lent.life();
        registry.PushBox(L, box);
    }
};

}  // namespace Scripting
