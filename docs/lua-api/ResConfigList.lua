---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ResConfigList
---@field resConfigList CS.ResConfig[]
CS.ResConfigList = {}

---@param a1 string?
---@return CS.ResConfig
function CS.ResConfigList:GetConfig(a1) end

function CS.ResConfigList:CheckDuplicates() end

function CS.ResConfigList:GenShortNameToLuaFile() end

function CS.ResConfigList:UpdateAndDeleteNull() end

function CS.ResConfigList:UpdateFileKeys() end

function CS.ResConfigList:UpdateAssetReferences() end
