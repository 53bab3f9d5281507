---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LuaEventTrigger: CS.Engine.Behaviour
---@field m_bPressed boolean
---@field m_pointerId integer
---@field OnLuaBeginDrag function
---@field OnLuaDrag function
---@field OnLuaEndDrag function
---@field OnLuaPointerClick function
---@field OnLuaPointerDown function
---@field OnLuaPointerExit function
---@field OnLuaPointerUp function
---@field OnLuaScroll function
CS.LuaEventTrigger = {}

function CS.LuaEventTrigger:ResetPressedState() end

function CS.LuaEventTrigger:ClearLuaEvent() end
