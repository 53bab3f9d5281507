#include "scripting/json/LuaJson.h"

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileUtil.h"
#include "scripting/json/JsonDecoder.h"
#include "scripting/json/JsonEncoder.h"
#include "scripting/json/JsonError.h"
#include "scripting/json/JsonMarks.h"

// Errors and C++ objects: Lua raises errors as C++ exceptions here, so an error thrown by Lua itself
// (out of memory in lua_pushlstring, lua_createtable, ...) may unwind through the decoder, the
// encoder and RapidJSON's reader and writer; they hold nothing but RAII members, and running their
// destructors is all the clean-up they need. Our own failures travel as JsonError up to Guarded,
// which pushes the message and calls lua_error only after the call's C++ objects are gone.
// Argument checks that raise directly (luaL_check*) run before any such object exists.
namespace Scripting {
namespace {

const JsonMarks& ModuleMarks() {
    static const JsonMarks marks(lua_upvalueindex(1), lua_upvalueindex(2));
    return marks;
}

// Runs `body` (which returns its number of results); a C++ exception from it becomes the message
// on the stack, led by the caller's position as luaL_error does, and -1.
template <typename Body>
int RunCatching(lua_State* L, const char* function, Body& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        luaL_where(L, 1);
        lua_pushfstring(L, "rapidjson.%s: %s", function, e.what());
        lua_concat(L, 2);
    }
    return -1;
}

template <typename Body>
int Guarded(lua_State* L, const char* function, Body body) {
    const int results = RunCatching(L, function, body);
    return results >= 0 ? results : lua_error(L);
}

bool ReadBooleanOption(lua_State* L, const char* name) {
    if (!lua_isboolean(L, -1)) {
        throw JsonError(std::string("option '") + name + "' must be a boolean, got " + luaL_typename(L, -1));
    }
    return lua_toboolean(L, -1) != 0;
}

JsonEncodeOptions ReadOptions(lua_State* L, int index) {
    JsonEncodeOptions options;
    if (lua_isnoneornil(L, index)) return options;
    if (!lua_istable(L, index))
        throw JsonError(std::string("options must be a table, got ") + luaL_typename(L, index));
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (lua_type(L, -2) != LUA_TSTRING) {
            throw JsonError(std::string("option names must be strings, got ") + luaL_typename(L, -2));
        }
        const char* name = lua_tostring(L, -2);
        if (std::strcmp(name, "pretty") == 0) {
            options.pretty = ReadBooleanOption(L, name);
        } else if (std::strcmp(name, "sort_keys") == 0) {
            options.sortKeys = ReadBooleanOption(L, name);
        } else if (std::strcmp(name, "empty_table_as_array") == 0) {
            options.emptyTableAsArray = ReadBooleanOption(L, name);
        } else {
            throw JsonError(std::string("unknown option '") + name + "'");
        }
        lua_pop(L, 1);
    }
    return options;
}

int Encode(lua_State* L) {
    luaL_checkany(L, 1);
    return Guarded(L, "encode", [L] {
        JsonEncoder encoder(L, ModuleMarks(), ReadOptions(L, 2));
        const std::string_view text = encoder.Encode(1);
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

int Decode(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    return Guarded(L, "decode", [L, text, length] {
        JsonDecoder(L, ModuleMarks()).Decode({text, length});
        return 1;
    });
}

int Load(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    return Guarded(L, "load", [L, path] {
        const std::optional<std::string> text = Engine::ReadFile(path);
        if (!text) throw JsonError(std::string("cannot read '") + path + "'");
        try {
            JsonDecoder(L, ModuleMarks()).Decode(*text);
        } catch (const JsonError& e) {
            throw JsonError(std::string(path) + ": " + e.what());
        }
        return 1;
    });
}

int Dump(lua_State* L) {
    luaL_checkany(L, 1);
    const char* path = luaL_checkstring(L, 2);
    return Guarded(L, "dump", [L, path] {
        JsonEncoder encoder(L, ModuleMarks(), ReadOptions(L, 3));
        const std::string_view text = encoder.Encode(1);
        std::string error;  // names the file and the cause
        if (!Engine::WriteFileAtomically(path, text, &error)) throw JsonError(error);
        return 0;
    });
}

// object([t]) / array([t]): marks t, or a new table, and returns it. Only a table without a
// metatable, or with one of ours, takes a mark; a metatable of its own says "__jsontype" instead.
int Mark(lua_State* L, JsonMark mark, const char* function) {
    if (lua_isnoneornil(L, 1)) {
        lua_newtable(L);
    } else {
        luaL_checktype(L, 1, LUA_TTABLE);
        lua_settop(L, 1);
        if (lua_getmetatable(L, 1)) {
            const bool ours =
                lua_rawequal(L, -1, lua_upvalueindex(1)) || lua_rawequal(L, -1, lua_upvalueindex(2));
            if (!ours) {
                return luaL_error(L,
                                  "rapidjson.%s: the table has a metatable of its own; set %s = \"%s\" in it",
                                  function, JsonMarks::kTypeField, function);
            }
            lua_pop(L, 1);
        }
    }
    ModuleMarks().Set(L, -1, mark);
    return 1;
}

int Object(lua_State* L) {
    return Mark(L, JsonMark::Object, "object");
}

int Array(lua_State* L) {
    return Mark(L, JsonMark::Array, "array");
}

}  // namespace

int OpenJsonModule(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"encode", Encode}, {"decode", Decode}, {"load", Load},     {"dump", Dump},
        {"object", Object}, {"array", Array},   {nullptr, nullptr},
    };
    lua_createtable(L, 0, 7);
    JsonMarks::PushMetatables(L);
    luaL_setfuncs(L, functions, 2);
    JsonMarks::PushNull(L);
    lua_setfield(L, -2, "null");
    return 1;
}

void PreloadJsonModule(lua_State* L) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, OpenJsonModule);
    lua_setfield(L, -2, "rapidjson");
    lua_pop(L, 1);
}

}  // namespace Scripting

int luaopen_rapidjson(lua_State* L) {
    return Scripting::OpenJsonModule(L);
}
