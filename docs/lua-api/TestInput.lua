---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.TestInput.OVInputManager
---@field GameSpeedForTest integer (static)
CS.TestInput.OVInputManager = {}

---@param a1 string
---@param a2 string
---@return boolean
function CS.TestInput.OVInputManager.ComparePath(a1, a2) end

---@param a1 string
---@return string
function CS.TestInput.OVInputManager.TryToGetCorrectPath(a1) end

---@param a1 string
---@return boolean
function CS.TestInput.OVInputManager.IsIgnoredPointerEvent(a1) end

---@param a1 CS.Engine.GameObject
---@return string
function CS.TestInput.OVInputManager.GetObjectPath(a1) end
