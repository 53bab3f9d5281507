---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.EncryptionHelper
CS.EncryptionHelper = {}

---@param a1 string?
---@return string?
function CS.EncryptionHelper.String2BytesForEncryption(a1) end

---@param a1 string?
---@return string?
function CS.EncryptionHelper.Bytes2StringForEncryption(a1) end

---@param a1 string?
---@return boolean
function CS.EncryptionHelper.IsNullOrEmpty(a1) end
