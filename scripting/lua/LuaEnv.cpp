/*
 * Owns a Lua state from creation to closing and connects it to C++ loaders. The constructor stores
 * the environment's address in the state's extra space, where From finds it again, and puts
 * Searcher into package.searchers, so that require asks the loaders added with AddLoader. DoString
 * runs its code through ProtectedCall, which turns Lua errors into LuaException. Dispose clears
 * the shared token before closing the state, which is how references that outlive the environment
 * learn of it.
 */
#include "scripting/lua/LuaEnv.h"

#include <cstring>
#include <stdexcept>

#include "scripting/lua/ClassRegistry.h"
#include "scripting/lua/LuaException.h"

namespace Scripting {

LuaEnv::LuaEnv() : L_(luaL_newstate()), token_(std::make_shared<StateToken>()) {
    if (!L_) throw std::runtime_error("cannot create a Lua state (out of memory)");
    token_->L = L_;
    // Every thread of the state copies this, so coroutines find their environment too.
    *static_cast<LuaEnv**>(lua_getextraspace(L_)) = this;
    luaL_openlibs(L_);
    classes_ = std::make_unique<ClassRegistry>(L_);

    // Our searcher goes right after package.preload, ahead of the file searchers.
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "searchers");
    const auto count = static_cast<lua_Integer>(lua_rawlen(L_, -1));
    // Shifts from the end so that no entry is overwritten before it is moved: with four searchers,
    // 4 goes to 5, 3 to 4 and 2 to 3, leaving slot 2 free for ours.
    for (lua_Integer i = count; i >= 2; --i) {
        lua_rawgeti(L_, -1, i);
        lua_rawseti(L_, -2, i + 1);
    }
    lua_pushcfunction(L_, &LuaEnv::Searcher);
    lua_rawseti(L_, -2, 2);
    lua_pop(L_, 2);
}

LuaEnv::~LuaEnv() { Dispose(); }

LuaEnv* LuaEnv::From(lua_State* L) { return *static_cast<LuaEnv**>(lua_getextraspace(L)); }

void LuaEnv::Dispose() {
    if (!L_) return;
    lua_State* L = L_;
    token_->L = nullptr;  // references held elsewhere become inert before anything is collected
    L_ = nullptr;
    classes_.reset();
    lua_close(L);
}

void LuaEnv::DoString(std::string_view source, std::string_view chunkName) {
    const std::string name(chunkName);
    if (luaL_loadbuffer(L_, source.data(), source.size(), name.c_str()) != LUA_OK) {
        std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "syntax error";
        lua_pop(L_, 1);
        throw LuaException(std::move(message), "");
    }
    ProtectedCall(L_, 0, 0);
}

int LuaEnv::Compile(std::string_view bytes, std::string_view chunkName, std::string* error) const {
    const std::string name(chunkName);
    const int status = luaL_loadbuffer(L_, bytes.data(), bytes.size(), name.c_str());
    if (status != LUA_OK && error) *error = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "";
    // Pops whichever value the load left, the compiled chunk or the error message.
    lua_pop(L_, 1);
    return status;
}

void LuaEnv::AddBuildin(std::string_view name, lua_CFunction open) {
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "preload");
    lua_pushcfunction(L_, open);
    lua_setfield(L_, -2, std::string(name).c_str());
    lua_pop(L_, 2);
}

void LuaEnv::AddLoader(Loader loader) { loaders_.push_back(std::move(loader)); }

int LuaEnv::Searcher(lua_State* L) {
    LuaEnv* env = From(L);
    const std::string requested = luaL_checkstring(L, 1);
    for (const Loader& loader : env->loaders_) {
        // Each loader starts from the requested name, so a change made by one that finds nothing
        // does not reach the next.
        std::string name = requested;
        std::optional<std::string> bytes;
        std::string failure;
        try {
            bytes = loader(name);
        } catch (const std::exception& e) {
            failure = e.what();  // raised below: a C++ exception must not cross Lua's frames
        }
        if (!failure.empty()) return luaL_error(L, "loader of '%s' failed: %s", requested.c_str(), failure.c_str());
        // Only an absent result moves on to the next loader; an empty script counts as found.
        if (!bytes) continue;
        const std::string chunk = "@" + name;
        if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunk.c_str()) != LUA_OK) {
            return luaL_error(L, "error loading module '%s':\n\t%s", requested.c_str(), lua_tostring(L, -1));
        }
        // require hands this second value to the chunk as an extra argument: the name as the
        // loader left it.
        lua_pushstring(L, name.c_str());
        return 2;
    }
    // A string result tells require that nothing was found; it adds the text to its own error
    // message.
    lua_pushfstring(L, "no module '%s' from the game's loaders", requested.c_str());
    return 1;
}

LuaRef LuaEnv::GetGlobal(std::string_view name) const {
    lua_getglobal(L_, std::string(name).c_str());
    LuaRef ref(L_, -1);
    lua_pop(L_, 1);
    return ref;
}

LuaFunction LuaEnv::GetGlobalFunction(std::string_view name) const {
    lua_getglobal(L_, std::string(name).c_str());
    LuaFunction fn = lua_isfunction(L_, -1) ? LuaFunction(L_, -1) : LuaFunction();
    lua_pop(L_, 1);
    return fn;
}

void LuaEnv::Tick() { lua_gc(L_, LUA_GCSTEP, 0); }

void LuaEnv::FullGc() { lua_gc(L_, LUA_GCCOLLECT, 0); }

int LuaEnv::MemoryKb() const { return L_ ? lua_gc(L_, LUA_GCCOUNT, 0) : 0; }

}  // namespace Scripting
