---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ApplicationManager: CS.Engine.Behaviour
---@field Instance CS.ApplicationManager read-only (static)
---@field FirstOpenTimeKey string (static)
---@field preInitView CS.PreInitView read-only
---@field bHotfixError boolean read-only
---@field bootStartTime number read-only
---@field bootStartFrame integer read-only
CS.ApplicationManager = {}

function CS.ApplicationManager.Exit() end

function CS.ApplicationManager:Restart() end

function CS.ApplicationManager:LocalizationRestart() end

function CS.ApplicationManager:CheckRemoteHotfixRestart() end
