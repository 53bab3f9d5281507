---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ForceRestartWindow: CS.Engine.Behaviour
CS.ForceRestartWindow = {}

---@param a1 string
function CS.ForceRestartWindow:SetDescText(a1) end

function CS.ForceRestartWindow:OnButtonClick() end
