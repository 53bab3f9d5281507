// The Lua JSON module's decode, as scripts call it on downloaded or stored text.
#include <cstdint>
#include <string>

#include "fuzz/FuzzOutcome.h"
#include "scripting/json/LuaJson.h"

namespace {

// Builds one Lua state on first use and keeps it for later inputs, each of which calls decode in
// protected mode, so a raised Lua error counts as a refusal.
lua_State* State() {
    static lua_State* L = [] {
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        Scripting::PreloadJsonModule(state);
        luaL_dostring(state, "json = require 'rapidjson'");
        return state;
    }();
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lua_State* L = State();
    const int top = lua_gettop(L);
    lua_getglobal(L, "json");
    lua_getfield(L, -1, "decode");
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(L, 1, 1, 0) == LUA_OK) {
        Fuzz::FuzzOutcome::Accepted();
    } else {
        Fuzz::FuzzOutcome::Refused();
    }
    // Drops the json table and the result or error message; otherwise the shared stack would grow
    // by two slots per input.
    lua_settop(L, top);
    return 0;
}
