---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.CDNLoader
CS.CDNLoader = {}

---@param a1 string
---@return string
function CS.CDNLoader.LoadText(a1) end

---@param a1 string
---@param a2 function
function CS.CDNLoader.LoadImage(a1, a2) end
