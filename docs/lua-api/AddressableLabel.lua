---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.AddressableLabel
---@field Default string read-only (static)
---@field Lua string read-only (static)
CS.AddressableLabel = {}
