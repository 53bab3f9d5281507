-- vantle-player --exec <package>/Scripts/Exec/change_language.lua   (DEMO_LANGUAGE=KO by default)
-- Changes the language as the game's settings screen does: ChangeLanguage, then the restart's
-- TryUpdateLanguage, then the game screen opens again. Logs what the language brought and fails
-- when anything of the old language is still in use.
local Debug, GameObject = CS.Engine.Debug, CS.Engine.GameObject
local Model, Texts, Stage = CS.LocalizationModel, CS.GameTextModel, CS.Player.LocalizationBootStage

local function Title()
    local label = GameObject.Find("ScreenCanvas/Title")
    return label and label:GetComponent(typeof(CS.Engine.Text))
end

local function Shown()
    local model, title = Model.Instance, Title()
    return {
        language = model:GetCurLanguageInString(),
        font = model.font.name,
        rich = model.meshProFont.sourceFontName,
        material = model:GetRichTextMaterial(CS.RichTextMaterialType.Default).name,
        logo = Model.GetTitleLogo(),
        text = Texts.Instance:GetText("screen_title"),
        label = title.text,
        labelFont = title.font.name,
    }
end

WaitFor(function() return Model.Instance.Isloaded and Title() ~= nil end)
local before = Shown()
local target = os.getenv("DEMO_LANGUAGE") or "KO"
Model.Instance:ChangeLanguageWithString(target)
assert(CS.Engine.PlayerPrefs.GetString(Model.LANGUAGE_KEY) == target, "the choice is stored at once")
WaitFor(Model.Instance:TryUpdateLanguage())
WaitFor(Stage.Restart())
WaitFor(function() return Title() ~= nil end)
WaitFor(0.1)
local after = Shown()

assert(after.language == target, "language " .. after.language)
assert(after.label == after.text, "the title label shows " .. after.label .. ", not " .. after.text)
assert(after.labelFont == after.font, "the title label is drawn in " .. after.labelFont)
if before.language ~= target then
    for _, what in ipairs({"material", "text", "label"}) do
        assert(after[what] ~= before[what], what .. " is still " .. tostring(before[what]))
    end
end
Debug.Log(("[exec] %s -> %s: font %s, rich %s, material %s, logo %s, title %q"):format(
    before.language, after.language, after.font, after.rich, after.material, after.logo, after.label))
