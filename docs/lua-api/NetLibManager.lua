---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.NetLibManager: CS.Engine.Behaviour
---@field Instance CS.NetLibManager read-only (static)
---@field ElapsedTime number read-only
---@field Working boolean read-only
---@field OnlineHotfixUrls string[]
---@field OfflineHotfixUrls string[]
CS.NetLibManager = {}

function CS.NetLibManager:Init() end

function CS.NetLibManager:RestartNetwork() end

function CS.NetLibManager:FlushRequests() end

---@return integer
function CS.NetLibManager:GenerateMessageId() end

---@param a1 string
---@param a2 string
---@param a3 integer
---@param a4 integer
---@return CS.NetLib.GeneralHttpRequest
---@overload fun(self: CS.NetLibManager, a1: integer, a2: string, a3: string, a4: integer, a5: integer): CS.NetLib.GeneralHttpRequest
function CS.NetLibManager:CreateGeneralHttpRequest(a1, a2, a3, a4) end

---@param a1 integer
---@param a2 integer
---@param a3 string
---@param a4 integer
---@param a5 integer
---@return CS.NetLib.ApiServerHttpRequest
function CS.NetLibManager:CreateApiServerHttpRequest(a1, a2, a3, a4, a5) end

---@param a1 string
---@param a2 integer
---@param a3 integer
---@return CS.NetLib.GeneralUdpRequest
---@overload fun(self: CS.NetLibManager, a1: integer, a2: string, a3: integer, a4: integer): CS.NetLib.GeneralUdpRequest
function CS.NetLibManager:CreateGeneralUdpRequest(a1, a2, a3) end

---@param a1 integer
---@param a2 string
---@param a3 integer
---@param a4 integer
---@return CS.NetLib.ApiServerUdpRequest
function CS.NetLibManager:CreateApiServerUdpRequest(a1, a2, a3, a4) end

---@param a1 string
---@param a2 string
---@param a3 integer
---@param a4 integer
---@return CS.NetLib.FileDownloader
function CS.NetLibManager:CreateFileDownloader(a1, a2, a3, a4) end

---@param a1 CS.NetLib.BufferBlock
---@return CS.BufferBlockReader
---@overload fun(self: CS.NetLibManager, a1: CS.NetLib.BufferBlock): CS.BufferBlockReader
function CS.NetLibManager:CreateBufferBlockReader(a1) end

---@param a1 CS.NetLib.BufferBlock
---@return CS.BufferBlockWriter
---@overload fun(self: CS.NetLibManager, a1: CS.NetLib.BufferBlock): CS.BufferBlockWriter
function CS.NetLibManager:CreateBufferBlockWriter(a1) end

---@param a1 CS.NetLib.GeneralHttpRequest
function CS.NetLibManager:ReleaseGeneralHttpRequest(a1) end

---@param a1 CS.NetLib.ApiServerHttpRequest
function CS.NetLibManager:ReleaseApiServerHttpRequest(a1) end

---@param a1 CS.NetLib.GeneralUdpRequest
function CS.NetLibManager:ReleaseGeneralUdpRequest(a1) end

---@param a1 CS.NetLib.ApiServerUdpRequest
function CS.NetLibManager:ReleaseApiServerUdpRequest(a1) end

---@param a1 CS.NetLib.FileDownloader
function CS.NetLibManager:ReleaseFileDownloader(a1) end

---@param a1 CS.BufferBlockReader
function CS.NetLibManager:ReleaseBufferBlockReader(a1) end

---@param a1 CS.BufferBlockWriter
function CS.NetLibManager:ReleaseBufferBlockWriter(a1) end

---@return string
function CS.NetLibManager:GetRecords() end

---@param a1 string
---@param a2 function
function CS.NetLibManager:SetChannelUdpDatagramHandler(a1, a2) end

---@param a1 function
function CS.NetLibManager:SetGlobalUdpDatagramHandler(a1) end

---@return string
function CS.NetLibManager.GetCheckHotfixUrl() end

---@return string
function CS.NetLibManager.GetNimboSDKBIUrl() end
