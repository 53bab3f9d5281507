---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ScreenFitter: CS.Engine.Behaviour
---@field STANDARD_WIDTH number read-only (static)
---@field STANDARD_HEIGHT number read-only (static)
---@field STANDARD_RATIO number read-only (static)
CS.ScreenFitter = {}

---@return boolean
function CS.ScreenFitter.IsWideScreen() end

---@param a1 number
---@return CS.Engine.Vector2
function CS.ScreenFitter.GetAdjustSize(a1) end
