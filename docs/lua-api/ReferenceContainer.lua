---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ReferenceContainer: CS.Engine.Behaviour
---@field IsNeedSetValueToLua boolean
---@field ObjReference any[] read-only
CS.ReferenceContainer = {}

function CS.ReferenceContainer:Init() end

---@param a1 string
---@return CS.Engine.Object
function CS.ReferenceContainer:GetObjRefByName(a1) end

function CS.ReferenceContainer:ClearReference() end

---@return boolean
function CS.ReferenceContainer:AddObjectReference() end

---@return boolean
function CS.ReferenceContainer:ClearNone() end

---@return boolean
function CS.ReferenceContainer:PrintAll() end
