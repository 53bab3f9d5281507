-- vantle-player --boot-scene MergeBoot --data-dir EMPTY --exec <package>/Scripts/Exec/merge_language.lua [--screenshot FILE]
-- Merges once, then (MERGE_SWITCH=1) taps the language button: the screen opens again in the next
-- language with the same board, every label from that language's text table.
local Board, Drive, Main = require("Game.Board"), require("Game.Drive"), require("Game.Main")
local Debug, GameObject, Text = CS.Engine.Debug, CS.Engine.GameObject, CS.Engine.Text

local function Label(path) return GameObject.Find(path):GetComponent(typeof(Text)).text end

Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local first = Main.Screen()
Drive.Drag(first, {1, 1}, {3, 3})
assert(first.board.score == 80, "one merge")
if os.getenv("MERGE_SWITCH") == "1" then
    local before = CS.LocalizationModel.Instance:GetCurLanguageInString()
    Drive.Tap("BoardCanvas/Language")
    Drive.WaitUntil(function() return Main.Screen() ~= nil and Main.Screen() ~= first end, 10, "the screen in the new language")
    local model = CS.LocalizationModel.Instance
    assert(model:GetCurLanguageInString() ~= before, "the language changed")
    assert(Main.Screen().board:Encode() == first.board:Encode(), "the board came back as it was")
end
local texts = CS.GameTextModel.Instance
assert(Label("BoardCanvas/Title") == texts:GetText("merge_title"), "title " .. Label("BoardCanvas/Title"))
assert(Label("BoardCanvas/Score") == texts:GetText("merge_score", 80), "score " .. Label("BoardCanvas/Score"))
WaitFor(0.2)
Debug.Log(("[exec] %s: %s, %s"):format(CS.LocalizationModel.Instance:GetCurLanguageInString(),
    Label("BoardCanvas/Title"), Label("BoardCanvas/Score")))
