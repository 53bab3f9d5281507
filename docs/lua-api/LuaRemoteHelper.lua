---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaRemoteHelper: CS.Engine.Behaviour
---@field Instance CS.LuaRemoteHelper read-only (static)
---@field LUA_ZIP_NAME string read-only (static)
---@field cdnUrl string read-only (static)
CS.LuaRemoteHelper = {}

---@param a1 function
---@param a2 string
function CS.LuaRemoteHelper.UploadLuaFile(a1, a2) end

---@param a1 string
function CS.LuaRemoteHelper:DownloadLuaCode(a1) end

---@param a1 string
---@param a2 function
function CS.LuaRemoteHelper:DownLoadFile(a1, a2) end

---@param a1 string
---@param a2 string
---@param a3 function
function CS.LuaRemoteHelper.UploadFile(a1, a2, a3) end

---@param a1 string
function CS.LuaRemoteHelper.NoticeUI(a1) end
