---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ResConfig
---@overload fun(): CS.ResConfig
---@field shortName string
---@field fileKey string
---@field assetReference string
CS.ResConfig = {}

---@return CS.ResConfig
function CS.ResConfig.New() end

function CS.ResConfig:UpdateFileKey() end

function CS.ResConfig:UpdateAssetReference() end
