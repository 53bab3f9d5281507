---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.PageScrollRect: CS.Engine.ScrollRect
---@field page integer
---@field targetPage integer
CS.PageScrollRect = {}
