---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ObjectI
CS.ObjectI = {}

---@param a1 CS.Engine.Object
---@return CS.Engine.GameObject
---@overload fun(a1: CS.Engine.Object, a2: CS.Engine.Transform): CS.Engine.GameObject
function CS.ObjectI.Instantiate(a1) end

function CS.ObjectI.OnRestartGame() end
