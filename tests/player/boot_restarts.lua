-- vantle-player --boot-scene GameBoot --exec tests/player/boot_restarts.lua (tests/player/boot_restarts.sh)
-- The game's ways back into the boot, from Lua, each in its own run of this file: every restart
-- takes the Lua environment, and the player runs the file again after the restarted game's
-- "Awake", with EXEC_RESTARTS counting the restarts: Restart, then LocalizationRestart into another
-- language, then CheckRemoteHotfixRestart, then Exit. What a run leaves for the next is stored.
local Debug, PlayerPrefs = CS.Engine.Debug, CS.Engine.PlayerPrefs
local App, Model, Texts = CS.ApplicationManager, CS.LocalizationModel, CS.GameTextModel
local LANGUAGE, TITLE = "exec.bootRestarts.language", "exec.bootRestarts.title"

local function Title() return Texts.Instance:GetText("screen_title") end
-- The restart replaces this environment; nothing after this returns.
local function AwaitRestart() WaitFor(function() return false end) end

local step = EXEC_RESTARTS
assert(App.Instance ~= nil and not App.Instance.bHotfixError, "the content is current at step " .. step)
assert(CS.DataResource.ConfigMap["SceneConfig"] ~= nil, "the init scene loaded its tables at step " .. step)
Debug.Log(("[exec] restarts: step %d in %s, %q"):format(step, Model.Instance:GetCurLanguageInString(), Title()))

if step == 0 then
    App.Instance:Restart()
    AwaitRestart()
elseif step == 1 then
    local from = Model.Instance:GetCurLanguageInString()
    local to = from == "KO" and "EN_US" or "KO"
    PlayerPrefs.SetString(LANGUAGE, to)
    PlayerPrefs.SetString(TITLE, Title())
    Model.Instance:ChangeLanguageWithString(to)
    App.Instance:LocalizationRestart()
    AwaitRestart()
elseif step == 2 then
    local want, before = PlayerPrefs.GetString(LANGUAGE), PlayerPrefs.GetString(TITLE)
    assert(Model.Instance:GetCurLanguageInString() == want, "language " .. Model.Instance:GetCurLanguageInString())
    assert(Title() ~= before and Title() ~= "screen_title", "the title is still " .. Title())
    Debug.Log(("[exec] restarts: the texts changed language: %q -> %q"):format(before, Title()))
    App.Instance:CheckRemoteHotfixRestart()
    AwaitRestart()
else
    Debug.Log("[exec] restarts: back after the content check, exiting")
    App.Exit()
end
