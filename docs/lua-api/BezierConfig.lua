---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.BezierConfig
---@overload fun(): CS.BezierConfig
---@field from CS.Engine.Vector2
---@field control1 CS.Engine.Vector2
---@field control2 CS.Engine.Vector2
---@field to CS.Engine.Vector2
---@field posType integer
---@field easeType integer
CS.BezierConfig = {}

---@return CS.BezierConfig
function CS.BezierConfig.New() end
