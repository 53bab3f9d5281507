---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.AutoTestingServer: CS.Engine.Behaviour
---@field Instance CS.AutoTestingServer read-only (static)
---@field anyKey boolean read-only
---@field serverUrl string
CS.AutoTestingServer = {}

---@param a1 function
function CS.AutoTestingServer:SetRequestHandleFunc(a1) end

function CS.AutoTestingServer:ClearRequestHandleFuncs() end

---@param a1 CS.HttpListenerContext
function CS.AutoTestingServer:HandleRequestDefault(a1) end

---@param a1 CS.HttpListenerContext
---@param a2 string
---@param a3 boolean?
function CS.AutoTestingServer.FillResponseWithStr(a1, a2, a3) end

---@param a1 function
---@return boolean
function CS.AutoTestingServer:StartRecord(a1) end

---@return boolean
function CS.AutoTestingServer:StopRecord() end

---@param a1 string[]
---@param a2 function
---@param a3 function
---@return boolean
function CS.AutoTestingServer:StartReplay(a1, a2, a3) end

---@return boolean
function CS.AutoTestingServer:StopReplay() end

function CS.AutoTestingServer:ClearReplayActions() end

---@param a1 string
---@param a2 string
---@return boolean
function CS.AutoTestingServer:DownloadFile(a1, a2) end

---@param a1 string
function CS.AutoTestingServer:ShowClickPoint(a1) end

function CS.AutoTestingServer:HideClickPoint() end
