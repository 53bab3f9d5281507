---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.DestroySceneObject: CS.Engine.Behaviour
CS.DestroySceneObject = {}

function CS.DestroySceneObject:DestroyObject() end
