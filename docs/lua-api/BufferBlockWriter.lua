---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.BufferBlockWriter
CS.BufferBlockWriter = {}

---@param a1 CS.NetLib.BufferBlock
---@overload fun(self: CS.BufferBlockWriter, a1: CS.NetLib.BufferBlock)
function CS.BufferBlockWriter:Init(a1) end

---@return integer
function CS.BufferBlockWriter:GetTotalWrite() end

---@param a1 string
---@return boolean
function CS.BufferBlockWriter:write(a1) end

---@param a1 integer
---@return boolean
function CS.BufferBlockWriter:writeMessageId(a1) end

function CS.BufferBlockWriter:Clear() end
