---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Base32
CS.Base32 = {}

---@param a1 integer
---@return integer
function CS.Base32.GetEncode32Length(a1) end

---@param a1 integer
---@return integer
function CS.Base32.GetDecode32Length(a1) end

---@param a1 string?
---@param a2 integer
---@param a3 integer
---@param a4 string?
---@param a5 integer
---@return integer
---@return string?
---@overload fun(a1: integer, a2: boolean?): string
function CS.Base32.Encode(a1, a2, a3, a4, a5) end

---@param a1 string?
---@param a2 integer
---@param a3 integer
---@param a4 string?
---@param a5 integer
---@return integer
---@return string?
---@overload fun(a1: string): integer
function CS.Base32.Decode(a1, a2, a3, a4, a5) end

---@param a1 string?
---@param a2 integer
---@param a3 integer
---@return boolean
---@return string?
function CS.Base32.MapAlphabet(a1, a2, a3) end

---@param a1 string?
---@param a2 integer
---@param a3 integer
---@return boolean
---@return string?
function CS.Base32.UnmapAlphabet(a1, a2, a3) end
