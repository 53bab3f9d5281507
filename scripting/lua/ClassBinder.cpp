/*
 * Builds the Lua tables behind each bound class and enum. CreateClass makes the member tables, the
 * metatable whose closures search them, and the class table under CS; it must run first, because
 * the other functions reach these tables through the references it stores in ClassInfo. Instance
 * access goes through InstanceIndex and InstanceNewIndex, static access through the class table
 * and then StaticIndex or StaticNewIndex. InheritMembers copies a base's members down, so a
 * look-up never walks the base chain, and it must run once the base's members are in place.
 */
#include "scripting/lua/ClassBinder.h"

#include <string_view>

namespace Scripting {
namespace binding {

namespace {

// luaL_ref pops the table; the registry reference keeps it alive and is how it is found again.
int NewTableRef(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Stack: self, key.
int InstanceIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));  // methods
    // Methods are searched first, so a method hides a getter of the same name. Fetching one does
    // not check the object; that happens when the method is called.
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));  // getters
    if (lua_CFunction getter = lua_tocfunction(L, -1)) {
        // Brings the stack back to self and key before the getter runs in this same frame. Self
        // reads index 1 and MemberName reads index 2.
        lua_pop(L, 1);
        return getter(L);
    }
    lua_pop(L, 1);
    // An unknown key on a boxed object goes through the liveness check before it reads as nil.
    if (const Box* box = ClassRegistry::ToBox(L, 1)) {
        ClassRegistry::CheckAlive(L, *box, lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
    }
    lua_pushnil(L);
    return 1;
}

// Stack: self, key, value.
int InstanceNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));  // setters
    if (lua_CFunction setter = lua_tocfunction(L, -1)) {
        // Leaves self, key and value, with the value at 3 where the setter reads it.
        lua_pop(L, 1);
        return setter(L);
    }
    const char* key = lua_tostring(L, 2);
    return luaL_error(L, "%s has no writable member '%s'", lua_tostring(L, lua_upvalueindex(2)), key ? key : "?");
}

// Stack: class table, key.
int StaticIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    // Lua calls __index just for keys absent from the class table, so static functions and
    // constants stored there never get here.
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_CFunction getter = lua_tocfunction(L, -1)) {
        lua_pop(L, 1);
        return getter(L);
    }
    lua_pushnil(L);
    return 1;
}

int StaticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_CFunction setter = lua_tocfunction(L, -1)) {
        lua_pop(L, 1);
        return setter(L);
    }
    const char* key = lua_tostring(L, 2);
    return luaL_error(L, "%s has no writable static member '%s'", lua_tostring(L, lua_upvalueindex(2)),
                      key ? key : "?");
}

int ToString(lua_State* L) {
    const Box* box = ClassRegistry::ToBox(L, 1);
    if (!box) {
        lua_pushfstring(L, "%s", luaL_typename(L, 1));
    } else if (!box->isAlive()) {
        // The pointer is printed only for a live object; a destroyed one shows its class name
        // alone.
        lua_pushfstring(L, "%s (destroyed)", box->cls->fullName.c_str());
    } else {
        lua_pushfstring(L, "%s: %p", box->cls->fullName.c_str(), box->ptr);
    }
    return 1;
}

// Class(...) calls the constructor without the class table in front.
int CallConstructor(lua_State* L) {
    // For Class(a, b) the stack goes from Class, a, b to a, b and then to New, a, b, so the
    // argument count is 3 - 1 = 2. The call consumes them, and whatever is on the stack afterwards
    // is the result list.
    lua_remove(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// CS.<a>.<b> tables, created as needed; leaves the table for the last segment on the stack.
void PushNamespace(lua_State* L, std::string_view path) {
    lua_getglobal(L, "CS");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, "CS");
    }
    std::size_t start = 0;
    while (true) {
        // For "A.B.C" the loop enters or creates CS.A and CS.A.B and stops at the last segment,
        // leaving CS.A.B on the stack. A path without a dot leaves CS itself.
        const std::size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) break;
        const std::string segment(path.substr(start, dot - start));
        lua_pushlstring(L, segment.data(), segment.size());
        // Raw access, because a segment may be a class table, whose own __index and __newindex
        // would otherwise step in.
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, segment.data(), segment.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        // Drops the parent, so exactly one table is on the stack at each step.
        lua_remove(L, -2);
        start = dot + 1;
    }
}

std::string_view LastSegment(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

}  // namespace

void CreateClass(LuaEnv& env, ClassInfo& cls) {
    lua_State* L = env.state();
    if (cls.metatable != LUA_NOREF) return;  // declared again: keep its tables
    cls.methods = NewTableRef(L);
    cls.getters = NewTableRef(L);
    cls.setters = NewTableRef(L);
    cls.staticGetters = NewTableRef(L);
    cls.staticSetters = NewTableRef(L);

    lua_newtable(L);  // metatable
    // Value classes get neither the box mark nor the shared finalizer; SetValueFinalizer gives
    // them a __gc of their own.
    if (!cls.isValue) {
        lua_pushboolean(L, 1);
        lua_rawsetp(L, -2, &ClassRegistry::kBoxMark);
        lua_rawgeti(L, LUA_REGISTRYINDEX, env.classes().boxMetaGc());
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, &ToString);
        lua_setfield(L, -2, "__tostring");
    }
    lua_pushstring(L, cls.fullName.c_str());
    lua_setfield(L, -2, "__name");
    // The push order fixes the upvalue numbers InstanceIndex relies on: methods 1, getters 2.
    PushRef(L, cls.methods);
    PushRef(L, cls.getters);
    lua_pushcclosure(L, &InstanceIndex, 2);
    lua_setfield(L, -2, "__index");
    PushRef(L, cls.setters);
    lua_pushstring(L, cls.fullName.c_str());
    lua_pushcclosure(L, &InstanceNewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    cls.metatable = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);  // class table
    lua_newtable(L);  // its metatable
    PushRef(L, cls.staticGetters);
    lua_pushcclosure(L, &StaticIndex, 1);
    lua_setfield(L, -2, "__index");
    PushRef(L, cls.staticSetters);
    lua_pushstring(L, cls.fullName.c_str());
    lua_pushcclosure(L, &StaticNewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_pushliteral(L, "__cls");  // what typeof() reads
    lua_pushlightuserdata(L, &cls);
    // Raw, since the metatable is already set and its __newindex would raise an error for this
    // key. The entry holds the address of cls, so the ClassInfo must stay where it is while
    // scripts can use the class.
    lua_rawset(L, -3);
    // luaL_ref pops its value, so a copy is kept for the namespace entry below.
    lua_pushvalue(L, -1);
    cls.classTable = luaL_ref(L, LUA_REGISTRYINDEX);
    PushNamespace(L, cls.fullName);
    lua_insert(L, -2);
    const std::string_view last = LastSegment(cls.fullName);
    lua_pushlstring(L, last.data(), last.size());
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void InheritMembers(lua_State* L, ClassInfo& cls, const ClassInfo& base) {
    const std::pair<int, int> tables[] = {
        {cls.methods, base.methods}, {cls.getters, base.getters}, {cls.setters, base.setters}};
    for (const auto& [mine, theirs] : tables) {
        PushRef(L, mine);
        PushRef(L, theirs);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // The stack is now mine, theirs, key, value, key, so -5 is the derived table. An entry
            // already there wins over the base's.
            lua_pushvalue(L, -2);
            lua_rawget(L, -5);
            const bool defined = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (defined) {
                lua_pop(L, 1);
                continue;
            }
            // Duplicates the key below the value, because rawset consumes both and lua_next needs
            // the original key to go on. Only the derived table is written, so the traversal of
            // the base table stays valid.
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -5);
        }
        lua_pop(L, 2);
    }
}

// Raw sets throughout: class tables have a __newindex of their own.
void AddFunction(lua_State* L, int tableRef, const char* name, lua_CFunction fn, bool named) {
    PushRef(L, tableRef);
    lua_pushstring(L, name);
    // The name becomes upvalue 1, where MemberName looks for it. Getters and setters are called
    // without their closure, so an upvalue would not reach them.
    if (named) {
        lua_pushstring(L, name);
        lua_pushcclosure(L, fn, 1);
    } else {
        lua_pushcfunction(L, fn);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void SetConstructor(lua_State* L, const ClassInfo& cls, lua_CFunction fn) {
    PushRef(L, cls.classTable);
    lua_pushstring(L, "New");
    lua_pushcclosure(L, fn, 1);
    lua_pushliteral(L, "New");
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    // The same constructor closure serves Class.New(...) and, wrapped in CallConstructor,
    // Class(...).
    lua_getmetatable(L, -2);
    lua_insert(L, -2);
    lua_pushcclosure(L, &CallConstructor, 1);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

void SetValueFinalizer(lua_State* L, const ClassInfo& cls, lua_CFunction destroy) {
    PushRef(L, cls.metatable);
    lua_pushcfunction(L, destroy);
    // Lua marks an object for finalization only if __gc is present when its metatable is set, so
    // this must run before the first value of the class is created.
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

void AddConstant(lua_State* L, const ClassInfo& cls, const char* name, lua_Integer value) {
    PushRef(L, cls.classTable);
    lua_pushstring(L, name);
    lua_pushinteger(L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

[[noreturn]] void NoOverload(lua_State* L, const char* member) {
    // The count is the whole stack, so self is included for a call with ':'.
    luaL_error(L, "%s: no overload takes these %d arguments", member, lua_gettop(L));
    __builtin_unreachable();
}

[[noreturn]] void RaiseCppError(lua_State* L, const char* member, const std::string& what) {
    luaL_error(L, "%s: %s", member, what.c_str());
    __builtin_unreachable();
}

}  // namespace binding

[[noreturn]] void ArgumentError(lua_State* L, int index, const char* expected) {
    luaL_typeerror(L, index, expected);
    __builtin_unreachable();
}

EnumBinder::EnumBinder(LuaEnv& env, const std::string& fullName) : L_(env.state()) {
    binding::PushNamespace(L_, fullName);
    const std::string_view last = binding::LastSegment(fullName);
    lua_pushlstring(L_, last.data(), last.size());
    lua_newtable(L_);
    // One copy goes to the registry for Value to find, the other into the namespace. Both are the
    // same table, so values added later show up there.
    lua_pushvalue(L_, -1);
    tableRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
}

EnumBinder& EnumBinder::Value(const char* name, lua_Integer value) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, tableRef_);
    lua_pushinteger(L_, value);
    lua_setfield(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
}

}  // namespace Scripting
