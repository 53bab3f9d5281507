---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.EaseSlider: CS.Engine.Behaviour
---@field enable boolean
CS.EaseSlider = {}

---@param a1 number
function CS.EaseSlider:SetValue(a1) end

---@return number
function CS.EaseSlider:GetValue() end

---@return number
function CS.EaseSlider:GetValueForDisplay() end

function CS.EaseSlider:Pause() end

function CS.EaseSlider:Resume() end
