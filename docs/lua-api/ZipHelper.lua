---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ZipHelper
CS.ZipHelper = {}

---@param a1 string
---@param a2 string
---@param a3 string?
function CS.ZipHelper.CreateZip(a1, a2, a3) end

---@param a1 string
---@param a2 string?
---@return boolean
function CS.ZipHelper.UnZip(a1, a2) end
