---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Rotate: CS.Engine.Behaviour
CS.Rotate = {}
