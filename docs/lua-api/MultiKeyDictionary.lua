---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.MultiKeyDictionary
---@overload fun(): CS.MultiKeyDictionary
---@field Count integer read-only
CS.MultiKeyDictionary = {}

---@return CS.MultiKeyDictionary
function CS.MultiKeyDictionary.New() end

---@param a1 string
---@return table<string, string>
function CS.MultiKeyDictionary:Item(a1) end

---@param a1 string
---@param a2 string
---@param a3 string
function CS.MultiKeyDictionary:Set(a1, a2, a3) end

---@param a1 string
---@param a2 string
---@return string?
function CS.MultiKeyDictionary:Get(a1, a2) end

---@param a1 string
---@param a2 string
---@return boolean
---@overload fun(self: CS.MultiKeyDictionary, a1: string): boolean
function CS.MultiKeyDictionary:ContainsKey(a1, a2) end

---@param a1 string
---@return boolean
function CS.MultiKeyDictionary:Remove(a1) end

function CS.MultiKeyDictionary:Clear() end
