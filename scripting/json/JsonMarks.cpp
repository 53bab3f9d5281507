/*
 * Reads and sets a table's JSON shape through its metatable. The two shared metatables are
 * recognised by identity, and another metatable is asked for a type field by raw access, so no
 * metamethod runs.
 */
#include "scripting/json/JsonMarks.h"

#include <cstring>

namespace Scripting {

void* JsonMarks::NullSentinel() {
    static char sentinel;
    return &sentinel;
}

void JsonMarks::PushMetatable(lua_State* L, const char* name, const char* type) {
    // luaL_newmetatable pushes the metatable even when the name is already registered, but returns
    // 0 then, so the type field is written once per state.
    if (luaL_newmetatable(L, name)) {
        lua_pushstring(L, type);
        lua_setfield(L, -2, kTypeField);
    }
}

void JsonMarks::PushMetatables(lua_State* L) {
    PushMetatable(L, "rapidjson.object", "object");
    PushMetatable(L, "rapidjson.array", "array");
}

JsonMark JsonMarks::Of(lua_State* L, int table) const {
    if (!lua_getmetatable(L, table)) return JsonMark::None;
    JsonMark mark = JsonMark::None;
    if (lua_rawequal(L, -1, objectMeta_)) {
        mark = JsonMark::Object;
    } else if (lua_rawequal(L, -1, arrayMeta_)) {
        mark = JsonMark::Array;
    } else {
        lua_pushstring(L, kTypeField);
        if (lua_rawget(L, -2) == LUA_TSTRING) {
            const char* type = lua_tostring(L, -1);
            if (std::strcmp(type, "object") == 0) mark = JsonMark::Object;
            if (std::strcmp(type, "array") == 0) mark = JsonMark::Array;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return mark;
}

void JsonMarks::Set(lua_State* L, int table, JsonMark mark) const {
    if (mark == JsonMark::None) return;
    // Made absolute before the push below, which would shift a relative index such as -1.
    const int target = lua_absindex(L, table);
    lua_pushvalue(L, mark == JsonMark::Object ? objectMeta_ : arrayMeta_);
    lua_setmetatable(L, target);
}

}  // namespace Scripting
