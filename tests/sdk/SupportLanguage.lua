-- The support SDK follows the localization model: a language change reaches its UpdateLang.
WaitFor(0.2)
local _ = CS.NimboSDK.SDKManager.Instance
local model = CS.LocalizationModel.Instance
model:ChangeLanguage(6)  -- KO
CS.NimboSDK.AiHelpManager.Instance:ShowFAQ("E7")
model:ChangeLanguage(4)  -- back to FR, the system's: the stored choice is the same at the next run
