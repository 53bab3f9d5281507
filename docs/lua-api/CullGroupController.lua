---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.CullGroupController: CS.Engine.Behaviour
---@field Radius number
---@field Offset CS.Engine.Vector3
CS.CullGroupController = {}

function CS.CullGroupController:Init() end

function CS.CullGroupController:UpdateState() end

function CS.CullGroupController:UpdatePos() end

function CS.CullGroupController:PublicOnDestroy() end
