---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.EncryptedStringDict: CS.StringDictStore
CS.EncryptedStringDict = {}

---@param a1 string
---@return CS.EncryptedStringDict
function CS.EncryptedStringDict.Create(a1) end

---@param a1 string
---@param a2 string
function CS.EncryptedStringDict:Set(a1, a2) end

---@param a1 string
function CS.EncryptedStringDict:Remove(a1) end

---@param a1 string
function CS.EncryptedStringDict:FromJson(a1) end
