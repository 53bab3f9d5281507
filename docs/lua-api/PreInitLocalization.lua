---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.PreInitLocalization
CS.PreInitLocalization = {}

---@param a1 string
---@param ... any
---@return string
function CS.PreInitLocalization.GetText(a1, ...) end

function CS.PreInitLocalization.LoadText() end

function CS.PreInitLocalization.Clear() end

---@param a1 integer
---@return string
function CS.PreInitLocalization.GetTextName(a1) end
