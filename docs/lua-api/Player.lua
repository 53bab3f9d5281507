---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Player.LocalizationBootStage: CS.Engine.Behaviour
CS.Player.LocalizationBootStage = {}

---@return CS.Engine.AsyncOperation
function CS.Player.LocalizationBootStage.Restart() end
