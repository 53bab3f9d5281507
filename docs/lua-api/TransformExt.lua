---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.TransformExt
CS.TransformExt = {}

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetPosX(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetPosY(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetPosZ(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
---@param a3 number
function CS.TransformExt.SetPosXY(a1, a2, a3) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalPosX(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalPosY(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalPosZ(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
---@param a3 number
function CS.TransformExt.SetLocalPosXY(a1, a2, a3) end

---@param a1 CS.Engine.RectTransform
---@param a2 number
function CS.TransformExt.SetAnchoredPosX(a1, a2) end

---@param a1 CS.Engine.RectTransform
---@param a2 number
function CS.TransformExt.SetAnchoredPosY(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalScaleX(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalScaleY(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalScaleXY(a1, a2) end

---@param a1 CS.Engine.Transform
---@param a2 number
function CS.TransformExt.SetLocalRotationZ(a1, a2) end

---@param a1 CS.Engine.Transform
function CS.TransformExt.DestroyAllChildren(a1) end

---@param a1 CS.Engine.Transform
---@param a2 number
---@return CS.Engine.Tween
function CS.TransformExt.DORotateLoop(a1, a2) end
