---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaHost.CdnConfigFileVersionMap
---@field Count integer read-only
CS.LuaHost.CdnConfigFileVersionMap = {}

---@param a1 string
---@param a2 boolean
function CS.LuaHost.CdnConfigFileVersionMap:Add(a1, a2) end

---@param a1 string
---@param a2 boolean
function CS.LuaHost.CdnConfigFileVersionMap:set_Item(a1, a2) end

---@param a1 string
---@return boolean
function CS.LuaHost.CdnConfigFileVersionMap:ContainsKey(a1) end

---@param a1 string
---@return boolean
function CS.LuaHost.CdnConfigFileVersionMap:Remove(a1) end

function CS.LuaHost.CdnConfigFileVersionMap:Clear() end

---@class CS.LuaHost.LuaEnv
---@field memoryKb integer read-only
CS.LuaHost.LuaEnv = {}

function CS.LuaHost.LuaEnv:FullGc() end

function CS.LuaHost.LuaEnv:Tick() end
