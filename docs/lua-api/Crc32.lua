---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.Crc32
---@overload fun(): CS.Crc32
---@field Value integer read-only
CS.Crc32 = {}

---@return CS.Crc32
function CS.Crc32.New() end

function CS.Crc32:Reset() end

---@param a1 integer
---@overload fun(self: CS.Crc32, a1: string)
---@overload fun(self: CS.Crc32, a1: string, a2: integer, a3: integer)
function CS.Crc32:Update(a1) end
