-- Records a play of a new board (two merges) through the recording input module and writes the
-- recorded lines to $MERGE_RECORDING, then logs the board and the score.
local Drive, Main = require("Game.Drive"), require("Game.Main")
local Manager = CS.TestInput.OVInputManager
Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local screen = Main.Screen()
local recorded = {}
assert(CS.AutoTestingServer.Instance:StartRecord(function(text) recorded[#recorded + 1] = text end))
WaitFor()
Drive.Drag(screen, {1, 1}, {3, 3})
Drive.Drag(screen, {3, 3}, {2, 2})
assert(CS.AutoTestingServer.Instance:StopRecord())
local out = assert(io.open(os.getenv("MERGE_RECORDING"), "w"))
out:write(table.concat(recorded))
out:close()
CS.Engine.Debug.Log(("[exec] recorded %d gestures; board %s score %d"):format(#recorded, screen.board:Encode(),
    screen.board.score))
