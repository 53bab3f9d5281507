---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaHost.CdnConfigFileVersionMap
CS.LuaHost.CdnConfigFileVersionMap = {}

---@class CS.LuaHost.LuaEnv
CS.LuaHost.LuaEnv = {}
