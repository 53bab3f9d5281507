---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.HttpListenerContext
---@field method string read-only
---@field path string read-only
---@field body string read-only
---@field status integer
---@field output string read-only
CS.HttpListenerContext = {}

---@param a1 string
---@return string
function CS.HttpListenerContext:GetHeader(a1) end

---@param a1 string
---@param a2 string
function CS.HttpListenerContext:SetHeader(a1, a2) end

---@param a1 string
function CS.HttpListenerContext:Write(a1) end

function CS.HttpListenerContext:Close() end
