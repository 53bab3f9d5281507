---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Crypt
CS.Crypt = {}

---@param a1 string
---@return string
function CS.Crypt.CryptBytes(a1) end

---@param a1 string
---@param a2 string
---@return string
function CS.Crypt.CryptStringWithKey(a1, a2) end

---@param a1 string
---@param a2 string
function CS.Crypt.CryptFile(a1, a2) end

---@param a1 string?
---@return boolean
function CS.Crypt.IsEncrypted(a1) end
