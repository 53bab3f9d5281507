-- The localization surface bound in the player: the models of the boot scene, game and pre-init
-- texts, the languages the configuration offers, the rich-text label and its link.
local Model, Texts, PreInit = CS.LocalizationModel, CS.GameTextModel, CS.PreInitLocalization
WaitFor(function() return Model.Instance.Isloaded and CS.Engine.GameObject.Find("ScreenCanvas/Rich") ~= nil end)
local model, texts = Model.Instance, Texts.Instance
assert(#model:GetLanguageOptions() == 6, "six languages")
assert(model:GetLanguageAbbreviation("ZH_TW") == "zh-TW", "abbreviation")
assert(Model.FromString("KO") == CS.Language.KO and Model.FromString("ko") == Model.GetDefaultLanguage(), "FromString")
assert(texts:HasText("SCREEN_TITLE"), "HasText in any case")
assert(texts:GetText("screen_reward", 12, 340) == "You merged 12 items and earned 340 coins.", texts:GetText("screen_reward", 12, 340))
assert(texts:GetText("nbsp_sample") == "Level 7", "no-break space")
assert(texts:GetText(" Missing_Key ") == "missing_key", "missing key")
assert(PreInit.GetText("initialize_init_desc", 2, 3) == "Getting ready (2/3)", PreInit.GetText("initialize_init_desc", 2, 3))
assert(PreInit.GetTextName(CS.Language.JA) == "game_text_jp", "pre-init file name")
local rich = CS.Engine.GameObject.Find("ScreenCanvas/Rich"):GetComponent(typeof(CS.Engine.RichText))
assert(rich.fontAsset.sourceFontName == "DejaVuSans" and rich.material.name == "RichText_Default_en", "rich font and material")
CS.Engine.Debug.Log(("[exec] %s in %s, %d languages, title %q"):format(
    model:GetCurLanguageInString(), model.font.name, #model:GetLanguageOptions(), texts:GetText("screen_title")))
