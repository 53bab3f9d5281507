---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.CSErrorMonitor: CS.Engine.Behaviour
---@field Instance CS.CSErrorMonitor read-only (static)
---@field serverTimeDelta integer
---@field userId integer
---@field errorWindowOpened boolean
---@field TestCacheSendErrorLog string read-only
CS.CSErrorMonitor = {}

function CS.CSErrorMonitor:Init() end

function CS.CSErrorMonitor:ResetDatas() end

---@param a1 string?
---@param a2 string?
---@param a3 string?
---@param a4 string?
function CS.CSErrorMonitor:SendBIInfo(a1, a2, a3, a4) end

---@param a1 boolean?
function CS.CSErrorMonitor:TrySendBI(a1) end

---@param a1 string
function CS.CSErrorMonitor:AddLogIgnorePrefix(a1) end

---@return string
function CS.CSErrorMonitor:GetServerTime() end

---@param a1 string?
function CS.CSErrorMonitor.OpenForceRestartWindow(a1) end
