---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaManager: CS.Engine.Behaviour
---@field Instance CS.LuaManager read-only (static)
---@field luaEnv CS.LuaHost.LuaEnv read-only
---@field Initialized boolean read-only
---@field LuaEntry CS.Engine.TextAsset
---@field disposeLuaEnvWhenDestroy boolean
---@field applicationPaused boolean read-only (static)
CS.LuaManager = {}

---@param a1 any
function CS.LuaManager:Initialize(a1) end

---@param a1 CS.Engine.GameObject
---@param a2 string
---@return any
function CS.LuaManager:CreateLuaComponentByName(a1, a2) end

---@return CS.LuaHost.CdnConfigFileVersionMap
function CS.LuaManager:ResetCdnConfigFileVersionMap() end

---@param a1 string
---@return boolean
function CS.LuaManager.CheckLuaValid(a1) end

---@param a1 string
---@return string
function CS.LuaManager.HttpGet(a1) end

---@param a1 boolean
function CS.LuaManager:OnApplicationFocus(a1) end

---@param a1 boolean
function CS.LuaManager:OnApplicationPause(a1) end

---@param a1 string
---@param a2 string
---@param a3 any[]
function CS.LuaManager:HostCallLuaMethod(a1, a2, a3) end

---@param a1 function
function CS.LuaManager:RegisterUpdate(a1) end

---@param a1 function
function CS.LuaManager:UnregisterUpdate(a1) end

---@param a1 function
function CS.LuaManager:RegisterUpdatePerSecond(a1) end

---@param a1 function
function CS.LuaManager:UnregisterUpdatePerSecond(a1) end

function CS.LuaManager:ClearComponentsUpdate() end

---@return integer
function CS.LuaManager:GetMemory() end

---@param a1 boolean
function CS.LuaManager.SetApplicationPaused(a1) end
