-- vantle-player --exec <package>/Scripts/Exec/hello.lua
-- Runs as a coroutine once the Lua side is up; WaitFor() lets frames pass.
local Debug, Time = CS.Engine.Debug, CS.Engine.Time
local Game = require("Demo.Game")

local first = Time.frameCount
WaitFor(0.5)
Debug.Log(("[hello] %d frames later the game has run %.2f s; %s"):format(
    Time.frameCount - first, Game.playTime, json.encode({focused = Game.focused, memory = CS.LuaManager.Instance:GetMemory() > 0})))
