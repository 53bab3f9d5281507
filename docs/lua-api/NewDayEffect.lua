---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.NewDayEffect: CS.Engine.Behaviour
CS.NewDayEffect = {}

---@param a1 function
function CS.NewDayEffect.SetTextSource(a1) end
