---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.StringDictStore
---@field formatVersion integer
CS.StringDictStore = {}

---@param a1 string
---@return boolean
function CS.StringDictStore:Init(a1) end

function CS.StringDictStore:Serialize() end

function CS.StringDictStore:Deserialize() end

---@param a1 string
---@return boolean
function CS.StringDictStore:HasKey(a1) end

---@param a1 string
---@return string
function CS.StringDictStore:Get(a1) end

---@return boolean
function CS.StringDictStore:IsEmpty() end

function CS.StringDictStore:Clear() end

---@return string
function CS.StringDictStore:ToJson() end

function CS.StringDictStore:ReadException() end

function CS.StringDictStore:ParseException() end
