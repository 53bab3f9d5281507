---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ButtonSizeFitter: CS.Engine.Behaviour
CS.ButtonSizeFitter = {}
