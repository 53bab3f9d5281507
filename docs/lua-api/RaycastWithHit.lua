---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.RaycastWithHit
CS.RaycastWithHit = {}

---@param a1 CS.Engine.Ray
---@return CS.Engine.RaycastHit
function CS.RaycastWithHit.Raycast(a1) end

---@param a1 CS.Engine.Ray
---@param a2 number
---@param a3 integer
---@return CS.Engine.RaycastHit
function CS.RaycastWithHit.RaycastWithLengthAndLayerMask(a1, a2, a3) end

---@param a1 CS.Engine.Vector2
---@param a2 CS.Engine.Vector2
---@return CS.Engine.RaycastHit2D
function CS.RaycastWithHit.Raycast2D(a1, a2) end

---@param a1 CS.Engine.Ray
---@param a2 number
---@param a3 integer
---@return CS.Engine.RaycastHit2D
function CS.RaycastWithHit.Raycast2DWithLengthAndLayerMask(a1, a2, a3) end
