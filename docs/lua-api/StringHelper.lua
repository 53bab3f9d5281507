---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.StringHelper
CS.StringHelper = {}

---@param a1 string?
---@return string
function CS.StringHelper.GetMD5(a1) end

---@param a1 string?
---@return string
function CS.StringHelper.ReplaceTraceBack(a1) end
