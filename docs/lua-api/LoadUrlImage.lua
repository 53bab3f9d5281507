---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LoadUrlImage: CS.Engine.Behaviour
---@field Instance CS.LoadUrlImage read-only (static)
CS.LoadUrlImage = {}

---@param a1 string
---@param a2 function
---@param a3 boolean?
---@param a4 string?
---@param a5 function
function CS.LoadUrlImage:LoadSprite(a1, a2, a3, a4, a5) end
