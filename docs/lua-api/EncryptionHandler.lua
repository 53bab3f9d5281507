---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.EncryptionHandler
CS.EncryptionHandler = {}

---@param a1 string?
---@return string
function CS.EncryptionHandler.Encrypt(a1) end

---@param a1 string?
---@return string
function CS.EncryptionHandler.Decrypt(a1) end

---@param a1 string?
---@return string
function CS.EncryptionHandler.SingleEncrypt(a1) end

---@param a1 string?
---@return string
function CS.EncryptionHandler.SingleDecrypt(a1) end

---@param a1 string?
---@return string
function CS.EncryptionHandler.GetMD5(a1) end

---@param a1 string?
---@return string
function CS.EncryptionHandler.GetHMAC_SHA1(a1) end

---@param a1 string
---@param a2 string
---@return string
function CS.EncryptionHandler.GetHMAC_SHA256HEX(a1, a2) end

---@param a1 string
---@param a2 string
---@return string
function CS.EncryptionHandler.GetHMAC_SHA256(a1, a2) end
