---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.BezierMove2D: CS.Engine.Behaviour
CS.BezierMove2D = {}

---@param a1 CS.BezierConfig
---@param a2 number
---@param a3 function
function CS.BezierMove2D:MoveTo(a1, a2, a3) end
