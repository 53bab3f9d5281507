---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.GameTextModel: CS.Engine.Behaviour
---@field Instance CS.GameTextModel read-only (static)
CS.GameTextModel = {}

---@return CS.Engine.RoutineResultBool
function CS.GameTextModel:Init() end

---@param a1 function?
---@return CS.Engine.RoutineResultBool
function CS.GameTextModel:LoadLocalTextAsync(a1) end

---@param a1 function?
function CS.GameTextModel:ReloadLocalText(a1) end

---@return string
function CS.GameTextModel:GetCdnTextFileKey() end

---@param a1 function?
function CS.GameTextModel:LoadCdnText(a1) end

---@param a1 string?
function CS.GameTextModel:LoadText(a1) end

function CS.GameTextModel:Clear() end

---@param a1 string
---@return boolean
function CS.GameTextModel:HasText(a1) end

---@param a1 string
---@param ... any
---@return string
function CS.GameTextModel:GetText(a1, ...) end
