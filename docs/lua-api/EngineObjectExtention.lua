---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.EngineObjectExtention
CS.EngineObjectExtention = {}

---@param a1 CS.Engine.Object
function CS.EngineObjectExtention.RemoveSelf(a1) end

---@param a1 CS.Engine.GameObject
---@overload fun(a1: CS.Engine.Transform)
function CS.EngineObjectExtention.RemoveChildren(a1) end

---@param a1 CS.Engine.Texture2D
---@return string
function CS.EngineObjectExtention.EncodeToPNGData(a1) end

---@param a1 CS.Engine.GameObject
---@param a2 number
---@param a3 number
---@param a4 number
---@overload fun(a1: CS.Engine.Component, a2: number, a3: number, a4: number)
function CS.EngineObjectExtention.SetPos(a1, a2, a3, a4) end

---@param a1 CS.Engine.GameObject
---@return number
---@return number
---@return number
---@overload fun(a1: CS.Engine.Component): number, number, number
function CS.EngineObjectExtention.GetPos(a1) end

---@param a1 CS.Engine.Transform
---@param a2 CS.Engine.Transform
---@param a3 boolean?
function CS.EngineObjectExtention.SetTransform(a1, a2, a3) end

---@param a1 CS.Engine.Transform
---@param a2 number
---@overload fun(a1: CS.Engine.Transform, a2: number, a3: number, a4: number)
function CS.EngineObjectExtention.SetLocalScale(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
---@param a3 number
---@param a4 number
function CS.EngineObjectExtention.SetLocalRotation(a1, a2, a3, a4) end

---@param a1 CS.Engine.BoxCollider2D
---@param a2 CS.Engine.Sprite
function CS.EngineObjectExtention.AttachSprite(a1, a2) end

---@param a1 CS.Engine.Text
---@param a2 number
---@param a3 number
---@return CS.Engine.Tween
function CS.EngineObjectExtention.DOFade(a1, a2, a3) end

---@param a1 CS.Engine.ScrollRect
---@param a2 number
---@param a3 number
---@return CS.Engine.Tween
function CS.EngineObjectExtention.DOHorizontalNormalizedPos(a1, a2, a3) end

---@param a1 CS.Engine.ScrollRect
---@param a2 number
---@param a3 number
---@return CS.Engine.Tween
function CS.EngineObjectExtention.DOVerticalNormalizedPos(a1, a2, a3) end

---@param a1 CS.Engine.Transform
---@param a2 CS.Engine.Vector3
---@param a3 CS.Engine.Vector3
---@param a4 CS.Engine.Vector3
---@return CS.Engine.Tween
function CS.EngineObjectExtention.DORotateToPoint(a1, a2, a3, a4) end

---@param a1 CS.Engine.ScrollRect
function CS.EngineObjectExtention.StopDragMove(a1) end

---@param a1 CS.Engine.Object
---@return boolean
function CS.EngineObjectExtention.IsNull(a1) end

---@param a1 CS.Engine.GameObject
---@param a2 string?
---@return any
---@overload fun(a1: CS.Engine.Component, a2: string?): any
function CS.EngineObjectExtention.GetLuaTable(a1, a2) end

---@param a1 CS.Engine.GameObject
---@param a2 string
---@return CS.Engine.Object
---@overload fun(a1: CS.Engine.Component, a2: string): CS.Engine.Object
function CS.EngineObjectExtention.GetRef(a1, a2) end
