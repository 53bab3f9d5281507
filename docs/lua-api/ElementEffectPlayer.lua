---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ElementEffectPlayer: CS.Engine.Behaviour
CS.ElementEffectPlayer = {}

---@param a1 integer
function CS.ElementEffectPlayer:PlayEffect(a1) end

---@param a1 CS.Engine.GameObject
function CS.ElementEffectPlayer:AddEffect(a1) end

---@param a1 CS.Engine.Transform
function CS.ElementEffectPlayer:AddEffectParent(a1) end
