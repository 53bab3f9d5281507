#pragma once

#include "scripting/lua/LuaHeaders.h"

namespace Scripting {

// What a table says about its own JSON shape. Only an empty table needs it to be told apart;
// an object mark also keeps a table with keys 1..n an object.
enum class JsonMark { None, Object, Array };

// The marks of the JSON module: the `null` sentinel and the two shared metatables that `object()`,
// `array()` and decode put on tables. A foreign metatable marks its tables by a "__jsontype" field
// holding "object" or "array".
class JsonMarks {
  public:
    static constexpr const char* kTypeField = "__jsontype";

    // Pushes the object metatable, then the array metatable; both are made once per state.
    static void PushMetatables(lua_State* L);

    static void PushNull(lua_State* L) { lua_pushlightuserdata(L, NullSentinel()); }
    static bool IsNull(lua_State* L, int index) {
        return lua_type(L, index) == LUA_TLIGHTUSERDATA && lua_touserdata(L, index) == NullSentinel();
    }

    // objectMeta and arrayMeta are where PushMetatables put them: absolute stack indices or upvalue
    // indices, so that they stay valid while values are pushed.
    JsonMarks(int objectMeta, int arrayMeta) : objectMeta_(objectMeta), arrayMeta_(arrayMeta) {}

    JsonMark Of(lua_State* L, int table) const;
    // Sets our metatable for `mark` on the table at `table` (any index); None leaves it alone.
    void Set(lua_State* L, int table, JsonMark mark) const;

  private:
    static void* NullSentinel();
    static void PushMetatable(lua_State* L, const char* name, const char* type);

    int objectMeta_;
    int arrayMeta_;
};

}  // namespace Scripting
