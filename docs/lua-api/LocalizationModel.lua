---@meta
-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.

---@class CS.LocalizationModel: CS.Engine.Behaviour
---@field Instance CS.LocalizationModel read-only (static)
---@field LANGUAGE_KEY string read-only (static)
---@field CachedLanguage integer read-only (static)
---@field font CS.Engine.Font read-only
---@field meshProFont CS.Engine.RichTextFontAsset read-only
---@field bolder boolean read-only
---@field Isloaded boolean read-only
CS.LocalizationModel = {}

---@param a1 string?
---@return integer
function CS.LocalizationModel.FromString(a1) end

---@return integer
function CS.LocalizationModel.GetDefaultLanguage() end

---@return string
function CS.LocalizationModel.GetTitleLogo() end

---@return CS.Engine.RoutineResultBool
function CS.LocalizationModel:Init() end

---@return CS.Engine.RoutineResultBool
function CS.LocalizationModel:InitLanguage() end

---@return CS.Engine.RoutineResultBool
function CS.LocalizationModel:UpdateConfig() end

---@return CS.Engine.RoutineResultBool
function CS.LocalizationModel:TryUpdateLanguage() end

---@param a1 integer
function CS.LocalizationModel:ChangeLanguage(a1) end

---@param a1 string
function CS.LocalizationModel:ChangeLanguageWithString(a1) end

---@return integer
function CS.LocalizationModel:GetCurLanguage() end

---@return string
function CS.LocalizationModel:GetCurLanguageInString() end

---@return integer[]
function CS.LocalizationModel:GetLanguageOptions() end

---@param a1 string
---@return string?
function CS.LocalizationModel:GetLanguageAbbreviation(a1) end

---@return string?
function CS.LocalizationModel:GetTextShortName() end

---@return boolean
function CS.LocalizationModel:IsLanguageCJK() end

---@param a1 integer
---@return CS.Engine.Material
function CS.LocalizationModel:GetRichTextMaterial(a1) end
