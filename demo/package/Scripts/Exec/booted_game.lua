-- scripts/run-demo --exec build/release/bin/package/Scripts/Exec/booted_game.lua
-- Runs in the booted game, after its "Awake": what the boot left behind, as the game's scripts see it.
local Debug, GameObject, PlayerPrefs = CS.Engine.Debug, CS.Engine.GameObject, CS.Engine.PlayerPrefs
local App = CS.ApplicationManager

assert(App.Instance ~= nil and not App.Instance.bHotfixError, "the boot manager is up and the content current")
assert(App.FirstOpenTimeKey == "FirstOpenTime" and PlayerPrefs.GetInt(App.FirstOpenTimeKey) > 1700000000,
    "first launch time")
assert(CS.PreInitState.SwitchScene == 6, "PreInitState by name")

-- The seven tables, loaded by the init scene.
local scenes = CS.DataResource.ConfigMap["SceneConfig"]
assert(scenes ~= nil and scenes:GetConfig("Init").fileKey == "Assets/Scenes/Init.scene.json", "SceneConfig")

-- The game's first screen, the merge board, and its version label.
local Main = require("Game.Main")
require("Game.Drive").WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local version = GameObject.Find("BoardCanvas/Version"):GetComponent(typeof(CS.DebugInfo))
assert(version.info == "v" .. CS.ProjectConfig.CLIENT_INPACK_VERSION, version.info)
version:SetErrorCode("E1")
version:SetErrorCode("E2")
local label = GameObject.Find("BoardCanvas/Version"):GetComponent(typeof(CS.Engine.Text))
assert(label.text == version.info .. "\nE2", label.text)

-- Texts of the loading view in the current language.
assert(CS.PreInitLocalization.GetText("RETRY ") == "Retry", CS.PreInitLocalization.GetText("RETRY "))

-- An analytics record through the one entry point.
CS.CSErrorMonitor.Instance:SendBIInfo("boot", "exec", "game", "booted")

Debug.Log(("[exec] booted game ok: %d cells, %s"):format(
    GameObject.Find("BoardCanvas/Board").transform.childCount, label.text:gsub("\n", " ")))
