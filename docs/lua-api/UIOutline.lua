---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.UIOutline: CS.Engine.Behaviour
---@field OutlineWidth number
---@field color CS.Engine.Color
CS.UIOutline = {}

---@param a1 CS.Engine.Color
function CS.UIOutline:SetColor(a1) end
