---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaComponent: CS.DisposableBehaviour
---@field type string read-only
CS.LuaComponent = {}

---@return any
function CS.LuaComponent:GetLuaTable() end

---@param a1 string
function CS.LuaComponent:Call(a1) end

---@param a1 string
---@param a2 string
function CS.LuaComponent:SetStrings(a1, a2) end

---@param a1 string
---@param a2 any
function CS.LuaComponent:SetValueForName(a1, a2) end

---@param a1 string
function CS.LuaComponent:SetType(a1) end

function CS.LuaComponent:GenLuaCode() end

function CS.LuaComponent:RemoveString() end

---@return boolean
function CS.LuaComponent:AddObjectReference() end

---@return boolean
function CS.LuaComponent:ClearNone() end

---@return boolean
function CS.LuaComponent:PrintAll() end
