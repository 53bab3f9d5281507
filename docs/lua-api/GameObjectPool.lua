---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.GameObjectPool: CS.Engine.Behaviour
---@field Instance CS.GameObjectPool read-only (static)
---@field recycleEnabled boolean
---@field m_cleanupTimeStep number
CS.GameObjectPool = {}

function CS.GameObjectPool:Init() end

---@param a1 string?
---@return CS.Engine.GameObject
function CS.GameObjectPool:GetFromPool(a1) end

---@param a1 string
---@param a2 string?
---@param a3 CS.Engine.Transform?
---@param a4 CS.Engine.Vector3
---@return CS.Engine.RoutineResultGameObject
---@overload fun(self: CS.GameObjectPool, a1: CS.ResConfig, a2: CS.Engine.Transform?, a3: CS.Engine.Vector3, a4: function)
function CS.GameObjectPool:LoadPrefab(a1, a2, a3, a4) end

---@param a1 CS.Engine.GameObject
function CS.GameObjectPool:Recycle(a1) end

function CS.GameObjectPool:Clear() end
