---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.UIGradient: CS.Engine.Behaviour
---@field topColor CS.Engine.Color
---@field bottomColor CS.Engine.Color
---@field topRatio number
---@field mixColor boolean
CS.UIGradient = {}
