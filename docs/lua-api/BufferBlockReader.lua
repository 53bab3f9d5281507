---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.BufferBlockReader
CS.BufferBlockReader = {}

---@param a1 CS.NetLib.BufferBlock
---@overload fun(self: CS.BufferBlockReader, a1: CS.NetLib.BufferBlock)
function CS.BufferBlockReader:Init(a1) end

---@return integer
function CS.BufferBlockReader:GetTotalRead() end

---@param a1 integer
---@return string?
function CS.BufferBlockReader:read(a1) end

---@return integer
function CS.BufferBlockReader:readMessageId() end

---@return integer
function CS.BufferBlockReader:GetLeftLength() end

---@return boolean
function CS.BufferBlockReader:End() end

function CS.BufferBlockReader:Clear() end
