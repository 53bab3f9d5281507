---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.NetLib.ApiServerHttpRequest: CS.NetLib.GeneralHttpRequest
---@field UserId integer
---@field Addition string?
---@field ServerTime integer
CS.NetLib.ApiServerHttpRequest = {}

---@param a1 string
---@param a2 boolean?
---@return string
function CS.NetLib.ApiServerHttpRequest:Signature(a1, a2) end

---@param a1 string
---@return string
function CS.NetLib.ApiServerHttpRequest.Sha256Hex(a1) end

---@param a1 string
---@param a2 string
---@return string
function CS.NetLib.ApiServerHttpRequest.HmacSha256(a1, a2) end

---@param a1 string
---@return string
function CS.NetLib.ApiServerHttpRequest.Hex(a1) end

---@class CS.NetLib.ApiServerUdpRequest: CS.NetLib.GeneralUdpRequest
---@field UserId integer
---@field BodyLength integer
---@field Hash string? read-only
CS.NetLib.ApiServerUdpRequest = {}

---@class CS.NetLib.BufferBlock
---@overload fun(): CS.NetLib.BufferBlock
---@overload fun(a1: integer): CS.NetLib.BufferBlock
---@overload fun(a1: string, a2: integer): CS.NetLib.BufferBlock
---@field Data string read-only
---@field Bytes integer read-only
---@field Capacity integer read-only
CS.NetLib.BufferBlock = {}

---@return CS.NetLib.BufferBlock
---@overload fun(a1: integer): CS.NetLib.BufferBlock
---@overload fun(a1: string, a2: integer): CS.NetLib.BufferBlock
function CS.NetLib.BufferBlock.New() end

---@param a1 string
---@param a2 string
---@overload fun(self: CS.NetLib.BufferBlock, a1: string, a2: integer?)
function CS.NetLib.BufferBlock:SetData(a1, a2) end

---@param a1 integer
function CS.NetLib.BufferBlock:Hold(a1) end

---@param a1 integer
function CS.NetLib.BufferBlock:Commit(a1) end

---@param a1 string
---@param a2 string
---@overload fun(self: CS.NetLib.BufferBlock, a1: string, a2: integer?)
function CS.NetLib.BufferBlock:AppendData(a1, a2) end

---@param a1 string?
---@return string
function CS.NetLib.BufferBlock:GetString(a1) end

function CS.NetLib.BufferBlock:Clear() end

---@param a1 integer?
function CS.NetLib.BufferBlock:Reset(a1) end

---@param a1 integer
function CS.NetLib.BufferBlock:Enlarge(a1) end

---@class CS.NetLib.FileDownloader: CS.NetLib.HttpRequest
---@field Path string read-only
---@field DownloadBytes integer read-only
---@field State integer read-only
CS.NetLib.FileDownloader = {}

function CS.NetLib.FileDownloader:DeleteFile() end

function CS.NetLib.FileDownloader:DisableRange() end

---@class CS.NetLib.GeneralHttpRequest: CS.NetLib.HttpRequest
---@field ReqBody CS.NetLib.BufferBlock read-only
---@field RespBody CS.NetLib.BufferBlock read-only
---@field Body string read-only
---@field ContentLength integer read-only
CS.NetLib.GeneralHttpRequest = {}

---@param a1 string
---@param a2 integer?
function CS.NetLib.GeneralHttpRequest:SetBody(a1, a2) end

---@param a1 string
---@param a2 integer?
function CS.NetLib.GeneralHttpRequest:AppendBody(a1, a2) end

---@param a1 string
---@param a2 string?
function CS.NetLib.GeneralHttpRequest:SetRequestString(a1, a2) end

---@param a1 string?
---@return string
function CS.NetLib.GeneralHttpRequest:GetResponseString(a1) end

---@param a1 string
---@return string?
function CS.NetLib.GeneralHttpRequest:GetResponseHeader(a1) end

---@param a1 string
---@return boolean
function CS.NetLib.GeneralHttpRequest:CompressBody(a1) end

---@class CS.NetLib.GeneralUdpRequest: CS.NetLib.UdpRequest
---@field ReqDatagram CS.NetLib.BufferBlock read-only
---@field RespDatagram CS.NetLib.BufferBlock read-only
CS.NetLib.GeneralUdpRequest = {}

---@class CS.NetLib.HttpRequest
---@field MessageId integer read-only
---@field Url string
---@field Ip string?
---@field Method string
---@field Proxy string?
---@field TimeoutMs integer
---@field ConnectTimeoutRatio number
---@field MaxRetry integer
---@field Range string
---@field Rcode integer read-only
---@field Status integer read-only
---@field Desc string read-only
---@field ErrorMsg string read-only
---@field RealUrl string read-only
---@field Host string read-only
---@field RefCount integer read-only
CS.NetLib.HttpRequest = {}

---@param a1 string
---@param a2 string?
function CS.NetLib.HttpRequest:SetHeader(a1, a2) end

---@param a1 string
---@param a2 string?
function CS.NetLib.HttpRequest:SetRetryHeader(a1, a2) end

---@param a1 string
---@return string
function CS.NetLib.HttpRequest:GetHeader(a1) end

---@param a1 string?
---@param a2 string?
function CS.NetLib.HttpRequest:SetConnectIp(a1, a2) end

---@param a1 function
function CS.NetLib.HttpRequest:SetCallback(a1) end

---@param a1 function
function CS.NetLib.HttpRequest:SetCheckResponse(a1) end

---@param a1 integer
---@param a2 integer
function CS.NetLib.HttpRequest:SetLowSpeedThreshold(a1, a2) end

---@param a1 integer
---@param a2 integer?
function CS.NetLib.HttpRequest:SetRange(a1, a2) end

function CS.NetLib.HttpRequest:Send() end

---@param a1 string?
function CS.NetLib.HttpRequest:Abort(a1) end

---@param a1 string?
function CS.NetLib.HttpRequest:Discard(a1) end

function CS.NetLib.HttpRequest:Retain() end

---@class CS.NetLib.NetworkGetIps
---@overload fun(): CS.NetLib.NetworkGetIps
---@field host string
---@field isDone boolean read-only
---@field ips string?[]? read-only
CS.NetLib.NetworkGetIps = {}

---@return CS.NetLib.NetworkGetIps
function CS.NetLib.NetworkGetIps.New() end

function CS.NetLib.NetworkGetIps:Notify() end

---@class CS.NetLib.UdpRequest
---@field MessageId integer read-only
---@field Url string
---@field TimeoutMs integer
---@field MaxRetry integer
---@field Rcode integer read-only
---@field ErrorMsg string read-only
---@field RealUrl string read-only
---@field Host string read-only
---@field RefCount integer read-only
CS.NetLib.UdpRequest = {}

---@param a1 function
function CS.NetLib.UdpRequest:SetCallback(a1) end

---@param a1 function
function CS.NetLib.UdpRequest:SetCheckResponse(a1) end

function CS.NetLib.UdpRequest:Send() end

---@param a1 string?
function CS.NetLib.UdpRequest:Abort(a1) end

---@param a1 string?
function CS.NetLib.UdpRequest:Discard(a1) end

function CS.NetLib.UdpRequest:Retain() end
