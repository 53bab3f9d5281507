/*
 * Calls Lua functions from C++ so that a Lua error arrives as a LuaException. PushSelf puts the
 * held function on the stack and its caller adds the arguments. ProtectedCall then runs it under
 * MessageHandler, which packs message and traceback into a table that ProtectedCall unpacks and
 * throws.
 */
#include "scripting/lua/LuaFunction.h"

#include <stdexcept>

namespace Scripting {
namespace {

// The message handler: keeps the message and the traceback at the point of the error.
int MessageHandler(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            message = lua_tostring(L, -1);
        } else {
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    lua_createtable(L, 0, 2);
    lua_pushstring(L, message);
    lua_setfield(L, -2, "message");
    // Level 1 leaves the handler itself out of the traceback.
    luaL_traceback(L, L, nullptr, 1);
    lua_setfield(L, -2, "traceback");
    return 1;
}

}  // namespace

void ProtectedCall(lua_State* L, int argCount, int resultCount) {
    // Index of the function: with 5 values on the stack and 2 arguments it is 3; the handler is
    // inserted there and the function moves to 4.
    const int base = lua_gettop(L) - argCount;
    lua_pushcfunction(L, &MessageHandler);
    lua_insert(L, base);
    const int status = lua_pcall(L, argCount, resultCount, base);
    lua_remove(L, base);
    if (status == LUA_OK) return;
    std::string message = "unknown Lua error";
    std::string traceback;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "message");
        if (const char* m = lua_tostring(L, -1)) message = m;
        lua_getfield(L, -2, "traceback");
        if (const char* t = lua_tostring(L, -1)) traceback = t;
        lua_pop(L, 2);
    } else if (const char* m = lua_tostring(L, -1)) {
        message = m;  // errors in the handler itself (out of memory)
    }
    lua_pop(L, 1);
    throw LuaException(std::move(message), std::move(traceback));
}

lua_State* LuaFunction::PushSelf() const {
    lua_State* L = ref_.Push();
    if (!L) throw std::logic_error("call of an empty Lua function (or its environment is gone)");
    // A reference to nil in a live environment gets past the first test and ends here.
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_pop(L, 1);
        throw std::logic_error("call of a Lua value that is not a function");
    }
    return L;
}

}  // namespace Scripting
