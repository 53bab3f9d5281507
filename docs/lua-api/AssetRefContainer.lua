---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.AssetRefContainer: CS.Engine.Behaviour
---@field assetRef string read-only
---@field deadTime number
---@field m_luaComponents CS.LuaComponent[] read-only
CS.AssetRefContainer = {}

---@param a1 string
function CS.AssetRefContainer:Init(a1) end

function CS.AssetRefContainer:Reinit() end

function CS.AssetRefContainer:Cleanup() end
