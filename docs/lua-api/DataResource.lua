---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.DataResource
---@field ConfigMap table<string, CS.ResConfigList> read-only (static)
CS.DataResource = {}

---@return CS.DataResource.LoadDataConfigHandle
function CS.DataResource.LoadDataConfig() end

---@class CS.DataResource.LoadDataConfigHandle: CS.Engine.AsyncOperation
---@field Result boolean read-only
CS.DataResource.LoadDataConfigHandle = {}
