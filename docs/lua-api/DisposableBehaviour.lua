---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.DisposableBehaviour: CS.Engine.Behaviour
CS.DisposableBehaviour = {}

function CS.DisposableBehaviour:LuaDispose() end
