#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/LifeToken.h"
#include "scripting/lua/LuaHeaders.h"

namespace Engine {
class Object;
}

namespace Scripting {

// Who keeps a C++ object that Lua holds.
enum class Ownership : std::uint8_t {
    Engine,    // an engine object: held weakly, dead once destroyed
    Pooled,    // a pooled shell object: the pool owns it; stale once released
    Lua,       // made by a script: the garbage collector deletes it
    Borrowed,  // lives as long as the process (managers, static services)
    Shared,    // shared with C++ (async operations): the box holds one share
    Lent,      // lent for the length of one call (event data): stale once the call returned
};

// One overload of a bound function as Lua sees it: parameter and result types in the language
// server's notation (see LuaTypeName); a rest parameter's type starts with "...".
struct Signature {
    std::vector<std::string> params;
    std::vector<std::string> results;
};

// What the API reference says about a member. Worked out only when asked (types()), so that
// binding a class costs no more than storing the member's name.
struct MemberTypes {
    std::vector<Signature> overloads;  // methods, static methods, constructors
    std::string type;                  // properties and constants
};

enum class MemberKind : std::uint8_t { Method, StaticMethod, Property, StaticProperty, Constructor, Constant };

struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Method;
    bool writable = false;  // properties
    MemberTypes (*types)() = nullptr;
};

struct ClassInfo {
    std::string fullName;   // "Engine.GameObject"
    std::string shortName;  // "GameObject"
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;  // this class's pointer to its base's
    bool isEngineObject = false;
    bool (*isInstance)(const Engine::Object*) = nullptr;  // engine classes: dynamic type test
    bool isValue = false;                                 // copied by value, not boxed
    int metatable = LUA_NOREF;                            // registry refs
    int classTable = LUA_NOREF;                           // CS.<name>
    int methods = LUA_NOREF;                              // name -> function
    int getters = LUA_NOREF;                              // name -> C function(self, key)
    int setters = LUA_NOREF;                              // name -> C function(self, key, value)
    int staticGetters = LUA_NOREF;
    int staticSetters = LUA_NOREF;
    std::vector<MemberInfo> members;  // as bound on this class, not inherited; in binding order

    // Records a member; one bound again under the same name and kind replaces its record.
    void Record(MemberInfo member);
    bool IsA(const ClassInfo* other) const;
};

// What a Lua userdata of a bound object holds.
struct Box {
    const ClassInfo* cls = nullptr;
    void* ptr = nullptr;  // Engine: Engine::Object*; others: pointer to cls's type
    Ownership ownership = Ownership::Borrowed;
    Engine::LifeTokenPtr life;         // Engine, Pooled and Lent
    std::uint32_t generation = 0;      // Pooled
    const std::uint32_t* currentGeneration = nullptr;
    void (*deleter)(void*) = nullptr;  // Lua
    std::shared_ptr<void> shared;      // Shared

    bool isAlive() const;
};

// The bound classes of one environment and the identity cache of the objects it handed out
// (one userdata per live object, so == and table keys work).
class ClassRegistry {
public:
    explicit ClassRegistry(lua_State* L);

    ClassInfo& Declare(std::type_index type, std::string fullName);
    const ClassInfo* Find(std::type_index type) const;
    const ClassInfo* FindByName(std::string_view fullName) const;
    // Every bound class, by full name.
    std::vector<const ClassInfo*> All() const;
    // The bound classes that derive from base, directly or not.
    std::vector<ClassInfo*> DerivedFrom(const ClassInfo& base) const;

    // Pushes the object's userdata (reusing the cached one while it is still the same object).
    void PushBox(lua_State* L, const Box& box);
    // The box at index, or null when the value is not a bound object.
    static Box* ToBox(lua_State* L, int index);
    // Resolves a box to a pointer of the wanted class: null when the value is of another class.
    static void* Cast(const Box& box, const ClassInfo* wanted);
    // Raises a Lua error when the box's object is gone, naming the class and the member.
    static void CheckAlive(lua_State* L, const Box& box, const char* member);

    int boxMetaGc() const { return gcRef_; }
    // Every bound (boxed) class's metatable holds this address as a key.
    static const char kBoxMark;

private:
    static int Gc(lua_State* L);

    lua_State* L_;
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType_;
    std::unordered_map<std::string, ClassInfo*> byName_;
    int cacheRef_ = LUA_NOREF;
    int gcRef_ = LUA_NOREF;
};

}  // namespace Scripting
