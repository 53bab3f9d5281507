/*
 * Keeps one record per bound C++ class and carries objects between C++ and Lua as boxed userdata.
 * Declare makes or reuses a record, and lookups by type or name then find it. PushBox sends an
 * object out through a cache keyed by address; on the way back ToBox recovers the box, CheckAlive
 * raises an error for a dead object and Cast adjusts the pointer to the wanted class. A class's
 * metatable must exist before its first object is pushed.
 */
#include "scripting/lua/ClassRegistry.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/StackTrace.h"

namespace Scripting {

bool ClassInfo::IsA(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == other) return true;
    }
    return false;
}

// Rebinding overwrites in place, so the member keeps its position in binding order. Kind is
// compared too: a Property and a StaticProperty of one name stay separate records.
void ClassInfo::Record(MemberInfo member) {
    for (MemberInfo& known : members) {
        if (known.name == member.name && known.kind == member.kind) {
            known = std::move(member);
            return;
        }
    }
    members.push_back(std::move(member));
}

bool Box::isAlive() const {
    switch (ownership) {
        case Ownership::Engine:
        case Ownership::Lent: return life && life->alive.load(std::memory_order_relaxed);
        case Ownership::Pooled:
            // The token alone is not enough for a pooled object: a box made at generation 4 is
            // stale once the counter reads 5, even while the token is still alive.
            return life && life->alive.load(std::memory_order_relaxed) && currentGeneration &&
                   *currentGeneration == generation;
        case Ownership::Lua: return ptr != nullptr;
        case Ownership::Borrowed:
        case Ownership::Shared: return true;
    }
    return false;
}

ClassRegistry::ClassRegistry(lua_State* L) : L_(L) {
    lua_newtable(L);
    lua_newtable(L);
    // Weak values let the collector take a userdata that only this cache refers to; strong ones
    // would keep every pushed object's box forever.
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    cacheRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, &ClassRegistry::Gc);
    gcRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

int ClassRegistry::Gc(lua_State* L) {
    auto* box = static_cast<Box*>(lua_touserdata(L, 1));
    if (box) {
        if (box->ownership == Ownership::Lua && box->ptr && box->deleter) box->deleter(box->ptr);
        // Lua frees only the raw block, so the destructor must run here to give up the life token
        // and the shared share.
        box->~Box();
    }
    return 0;
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
    std::vector<const ClassInfo*> out;
    out.reserve(byType_.size());
    for (const auto& [type, cls] : byType_) out.push_back(cls.get());
    // Hash map order is unspecified; sorting keeps the generated API files stable between runs.
    std::sort(out.begin(), out.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->fullName < b->fullName; });
    return out;
}

std::vector<ClassInfo*> ClassRegistry::DerivedFrom(const ClassInfo& base) const {
    std::vector<ClassInfo*> out;
    for (const auto& [type, cls] : byType_) {
        if (cls.get() != &base && cls->IsA(&base)) out.push_back(cls.get());
    }
    return out;
}

ClassInfo& ClassRegistry::Declare(std::type_index type, std::string fullName) {
    auto& slot = byType_[type];
    if (!slot) {
        // Held by unique_ptr so that the record's address survives rehashing: boxes, derived
        // classes and byName_ keep raw pointers to it.
        slot = std::make_unique<ClassInfo>();
        slot->type = type;
    }
    slot->fullName = std::move(fullName);
    const auto dot = slot->fullName.rfind('.');
    // For "Engine.GameObject" the dot is at 6, so substr(7) gives "GameObject"; a name without a
    // dot is used whole.
    slot->shortName = dot == std::string::npos ? slot->fullName : slot->fullName.substr(dot + 1);
    byName_[slot->fullName] = slot.get();
    return *slot;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::FindByName(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second;
}

void ClassRegistry::PushBox(lua_State* L, const Box& box) {
    if (!box.ptr) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cacheRef_);
    lua_rawgetp(L, -1, box.ptr);
    if (Box* cached = ToBox(L, -1)) {
        // Same address, same object: reuse. A new object at a dead one's address gets a new box.
        const bool same = cached->cls == box.cls && cached->life == box.life && cached->generation == box.generation;
        if (same && cached->isAlive()) {
            // Handed to Lua for good after being lent: the one box now owns the object.
            if (box.ownership == Ownership::Lua && cached->ownership != Ownership::Lua) {
                // Changing the cached box, not adding a second, keeps identity and leaves a single
                // box whose collection runs the deleter.
                cached->ownership = Ownership::Lua;
                cached->deleter = box.deleter;
            }
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    void* memory = lua_newuserdatauv(L, sizeof(Box), 0);
    // Constructed before the metatable is attached, so a finalizer can't meet uninitialized
    // memory.
    new (memory) Box(box);
    lua_rawgeti(L, LUA_REGISTRYINDEX, box.cls->metatable);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    // The cache table lies below the userdata and its copy, hence -3. This replaces any stale
    // entry for the address.
    lua_rawsetp(L, -3, box.ptr);
    lua_remove(L, -2);
}

const char ClassRegistry::kBoxMark = 0;

void ReportUnboundType(const char* mangledName) {
    Engine::Debug::LogError("[Lua] a " + Engine::StackTrace::Demangle(mangledName) +
                            " reached Lua without a binding and arrives as nil");
}

Box* ClassRegistry::ToBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    const bool bound = lua_rawgetp(L, -1, &kBoxMark) != LUA_TNIL;
    // Pops the metatable and the looked-up mark, so a relative index is valid again for the read
    // below.
    lua_pop(L, 2);
    return bound ? static_cast<Box*>(lua_touserdata(L, index)) : nullptr;
}

void* ClassRegistry::Cast(const Box& box, const ClassInfo* wanted) {
    if (box.cls == wanted) return box.ptr;
    if (box.cls->isEngineObject) {
        // A destroyed object's memory is gone: its class as bound decides, not its dynamic type.
        if (!box.isAlive()) return box.cls->IsA(wanted) ? box.ptr : nullptr;
        auto* object = static_cast<Engine::Object*>(box.ptr);
        // Engine objects keep their Object* and are cast through the dynamic type.
        return wanted->isInstance && wanted->isInstance(object) ? box.ptr : nullptr;
    }
    void* p = box.ptr;
    for (const ClassInfo* c = box.cls; c; c = c->base) {
        if (c == wanted) return p;
        if (!c->toBase) break;
        // Each step may move the address: with a base at offset 16, p becomes p + 16. The walk
        // therefore can't skip a level, and a missing toBase ends it.
        p = c->toBase(p);
    }
    return nullptr;
}

// luaL_error doesn't return, so each case ends the call and the last message covers the remaining
// ownerships.
void ClassRegistry::CheckAlive(lua_State* L, const Box& box, const char* member) {
    if (box.isAlive()) return;
    if (box.ownership == Ownership::Lent) {
        luaL_error(L, "%s.%s: this %s was lent for the length of one call and may not be kept past it",
                   box.cls->fullName.c_str(), member, box.cls->shortName.c_str());
    }
    if (box.ownership == Ownership::Pooled) {
        luaL_error(L, "%s.%s: this %s was released to its pool and may not be used any more",
                   box.cls->fullName.c_str(), member, box.cls->shortName.c_str());
    }
    luaL_error(L, "%s.%s: the %s has been destroyed", box.cls->fullName.c_str(), member, box.cls->shortName.c_str());
}

}  // namespace Scripting
