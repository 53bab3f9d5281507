---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.DebugInfo: CS.Engine.Behaviour
---@field info string read-only
CS.DebugInfo = {}

---@param a1 string?
function CS.DebugInfo:SetInfo(a1) end

---@param a1 string?
function CS.DebugInfo:SetErrorCode(a1) end
