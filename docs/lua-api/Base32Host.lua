---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Base32Host
CS.Base32Host = {}

---@param a1 string
---@param a2 boolean?
---@return string
function CS.Base32Host.ToBase32String(a1, a2) end

---@param a1 string
---@param a2 boolean?
---@return string
function CS.Base32Host.EncodeAsBase32String(a1, a2) end

---@param a1 string
---@return string
function CS.Base32Host.ToByteArray(a1) end

---@param a1 string
---@return string
function CS.Base32Host.DecodeFromBase32String(a1) end

---@param a1 integer
---@return string
function CS.Base32Host.Encode(a1) end

---@param a1 string
---@return integer
function CS.Base32Host.Decode(a1) end
