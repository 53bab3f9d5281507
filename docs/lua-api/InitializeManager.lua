---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.InitializeManager: CS.Engine.Behaviour
CS.InitializeManager = {}

function CS.InitializeManager:Initialize() end
