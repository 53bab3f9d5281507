---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.GraphicHelper: CS.Engine.Behaviour
---@field Instance CS.GraphicHelper read-only (static)
CS.GraphicHelper = {}

---@param a1 CS.Engine.Camera
---@param a2 CS.Engine.RawImage
---@return boolean
function CS.GraphicHelper:CreateRenderTexture(a1, a2) end

---@param a1 CS.Engine.Camera
function CS.GraphicHelper:UnloadRenderTexture(a1) end
