#pragma once

#include "scripting/lua/LuaHeaders.h"

// The native JSON module "rapidjson" (docs/lua-json.md):
//   encode(value [, options]) -> text     options: pretty, sort_keys, empty_table_as_array
//   decode(text) -> value
//   load(path) -> value
//   dump(value, path [, options])         replaces the file atomically
//   null                                  the value of JSON null
//   object([t]) / array([t]) -> t         marks t (or a new table) as an object / an array
// Every failure raises a Lua error "rapidjson.<function>: <reason>".
namespace Scripting {

// The module's opener (a lua_CFunction): pushes the module table.
int OpenJsonModule(lua_State* L);

// Makes require "rapidjson" open the module, through package.preload.
void PreloadJsonModule(lua_State* L);

}  // namespace Scripting

// The opener under Lua's conventional name, for hosts that register built-ins by it.
extern "C" int luaopen_rapidjson(lua_State* L);
