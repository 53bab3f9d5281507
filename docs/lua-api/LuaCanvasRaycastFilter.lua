---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaCanvasRaycastFilter: CS.DisposableBehaviour
---@field defaultValid boolean
---@field OnLuaIsRaycastLocationValid function
CS.LuaCanvasRaycastFilter = {}

---@param a1 CS.Engine.Vector2
---@param a2 CS.Engine.Camera
---@return boolean
function CS.LuaCanvasRaycastFilter:IsRaycastLocationValid(a1, a2) end
