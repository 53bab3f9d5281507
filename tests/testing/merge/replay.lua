-- Replays $MERGE_RECORDING on a new board at double speed and logs the board and the score.
local Drive, Main = require("Game.Drive"), require("Game.Main")
Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
local screen = Main.Screen()
CS.Engine.Debug.Log(("[exec] start board %s score %d"):format(screen.board:Encode(), screen.board.score))
local lines = {}
for line in io.lines(os.getenv("MERGE_RECORDING")) do lines[#lines + 1] = line end
CS.TestInput.OVInputManager.GameSpeedForTest = 2
local done, result, message = false
assert(CS.AutoTestingServer.Instance:StartReplay(lines, function(r, m) done, result, message = true, r, m end, nil))
Drive.WaitUntil(function() return done end, 60, "the replay")
assert(result, "replay failed: " .. tostring(message))
CS.Engine.Debug.Log(("[exec] replayed; board %s score %d"):format(screen.board:Encode(), screen.board.score))
