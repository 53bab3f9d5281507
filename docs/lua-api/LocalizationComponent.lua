---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LocalizationComponent: CS.Engine.Behaviour
---@field m_key string
---@field m_params string[]
---@field ownFitting boolean read-only
CS.LocalizationComponent = {}
