---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.ProjectConfig
---@field IS_TEST_MODE boolean read-only (static)
---@field IS_LOG_ENABLED boolean read-only (static)
---@field CLIENT_INPACK_VERSION string read-only (static)
---@field NET_CLIENT_HEADER_KEY string read-only (static)
---@field CLIENT_CODE_VERSION string (static)
---@field REMOTE_HOTFIX_FOLDER string (static)
---@field BUILD_TIME string (static)
---@field CHANGE_USER_LAST_HOTFIX_FOLDER string (static)
CS.ProjectConfig = {}

---@return boolean
function CS.ProjectConfig.IsAbroadVersion() end

---@param a1 string
---@return string
function CS.ProjectConfig.GenerateClientHeader(a1) end
