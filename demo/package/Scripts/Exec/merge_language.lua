-- vantle-player --boot-scene GameBoot --test-mode --set net.*.testHost=<dev server> --data-dir EMPTY
--     --exec <package>/Scripts/Exec/merge_language.lua [--screenshot FILE]
-- Merges once, then (MERGE_SWITCH=1) taps the language button: the game restarts through
-- LocalizationRestart, which gives Lua a new environment, and the player runs this file again
-- there (EXEC_RESTARTS = 1): the board is back as it was, every label from the next language's
-- text table.
local Board, Drive, Main = require("Game.Board"), require("Game.Drive"), require("Game.Main")
local Debug, GameObject, Text = CS.Engine.Debug, CS.Engine.GameObject, CS.Engine.Text

local function Label(path) return GameObject.Find(path):GetComponent(typeof(Text)).text end

Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local screen = Main.Screen()
local model = CS.LocalizationModel.Instance
if EXEC_RESTARTS == 0 then
    Drive.Drag(screen, {1, 1}, {3, 3})
    assert(screen.board.score == 80, "one merge")
    if os.getenv("MERGE_SWITCH") == "1" then
        Debug.Log(("[exec] %s, board %s: the language button"):format(model:GetCurLanguageInString(), screen.board:Encode()))
        Drive.Tap("BoardCanvas/Language")
        -- The restart ends this run; the next one checks what it brought.
        for _ = 1, 1000 do WaitFor() end
        error("the language button did not restart the game")
    end
else
    assert(model:GetCurLanguageInString() == "ZH_TW", "the next language after English")
    assert(screen.resumed and screen.board.score == 80 and screen.board:Tier(Board.Index(3, 3)) == 4,
        "the board came back as it was: " .. screen.board:Encode())
end
local texts = CS.GameTextModel.Instance
assert(Label("BoardCanvas/Title") == texts:GetText("merge_title"), "title " .. Label("BoardCanvas/Title"))
assert(Label("BoardCanvas/Score") == texts:GetText("merge_score", 80), "score " .. Label("BoardCanvas/Score"))
WaitFor(0.2)
Debug.Log(("[exec] %s: %s, %s"):format(model:GetCurLanguageInString(), Label("BoardCanvas/Title"),
    Label("BoardCanvas/Score")))
