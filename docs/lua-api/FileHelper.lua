---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.FileHelper
CS.FileHelper = {}

---@param a1 string
---@return boolean
function CS.FileHelper.RemoveFile(a1) end
