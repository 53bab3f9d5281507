#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/lua/LuaFunction.h"
#include "scripting/lua/LuaHeaders.h"
#include "scripting/lua/LuaRef.h"

namespace Scripting {

class ClassRegistry;

// One Lua environment: the state, its module loaders, its bound classes (under the global
// "CS") and the objects it hands out. Main thread only.
class LuaEnv {
public:
    // Receives the module name (it may change it) and returns the script bytes, or nothing.
    using Loader = std::function<std::optional<std::string>(std::string& moduleName)>;

    LuaEnv();
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    static LuaEnv* From(lua_State* L);
    lua_State* state() const { return L_; }
    const StateTokenPtr& token() const { return token_; }
    ClassRegistry& classes() { return *classes_; }

    // Runs source under a chunk name; a Lua error throws LuaException.
    void DoString(std::string_view source, std::string_view chunkName = "chunk");
    // Compiles without running; 0 on success, the Lua status otherwise (message in *error).
    int Compile(std::string_view bytes, std::string_view chunkName, std::string* error = nullptr) const;
    // A native module that require(name) opens.
    void AddBuildin(std::string_view name, lua_CFunction open);
    // Loaders are asked in the order added, before Lua's own searchers.
    void AddLoader(Loader loader);
    // The global as a callable; an absent or non-function global reads as empty.
    LuaFunction GetGlobalFunction(std::string_view name) const;
    LuaRef GetGlobal(std::string_view name) const;

    // The per-second maintenance step: a bounded incremental GC step.
    void Tick();
    void FullGc();
    // Memory in use, in kilobytes.
    int MemoryKb() const;
    // Closes the state; every reference into it becomes inert. Idempotent.
    void Dispose();
    bool isDisposed() const { return L_ == nullptr; }

private:
    static int Searcher(lua_State* L);

    lua_State* L_ = nullptr;
    StateTokenPtr token_;
    std::unique_ptr<ClassRegistry> classes_;
    std::vector<Loader> loaders_;
};

}  // namespace Scripting
