---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.PathHelper
CS.PathHelper = {}

---@return string
function CS.PathHelper.GetWritablePath() end

---@return string
function CS.PathHelper.GetCdnPath() end

---@param a1 string
---@return string
function CS.PathHelper.GetExtension(a1) end
