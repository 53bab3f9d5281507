---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.SimpleStringDict: CS.StringDictStore
---@field fileSize integer read-only
CS.SimpleStringDict = {}

---@param a1 string
---@return CS.SimpleStringDict
function CS.SimpleStringDict.Create(a1) end

---@param a1 string
---@param a2 string
function CS.SimpleStringDict:Set(a1, a2) end

---@param a1 string
function CS.SimpleStringDict:Remove(a1) end

---@param a1 string
function CS.SimpleStringDict:FromJson(a1) end

---@return table<string, string>
function CS.SimpleStringDict:GetDataDict() end
