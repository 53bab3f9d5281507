---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.MultipleCullGroupController: CS.Engine.Behaviour
---@field Radius number
---@field Offset CS.Engine.Vector3
CS.MultipleCullGroupController = {}

---@param a1 number
---@param a2 number
---@param a3 number
function CS.MultipleCullGroupController:AddBoundingSphere(a1, a2, a3) end

---@param a1 function
function CS.MultipleCullGroupController:Apply(a1) end

function CS.MultipleCullGroupController:Clear() end

function CS.MultipleCullGroupController:PublicOnDestroy() end
