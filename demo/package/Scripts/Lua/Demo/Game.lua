-- The sandbox's state while it runs: how long it has been up and whether it has focus.
local Debug = CS.Engine.Debug

local Game = {playTime = 0, focused = true, paused = false}

function Game.Start()
    Debug.Log(("[Demo] Lua is up: %s, content %s"):format(_VERSION, CS.ProjectConfig.CLIENT_INPACK_VERSION))
end

function Game.Update(dt)
    -- Until the boot routine does it: once the boot scene is up, the network starts and errors and
    -- analytics events are recorded from then on.
    if not Game.monitorStarted and CS.CSErrorMonitor.Instance then
        local net = CS.NetLibManager.Instance
        if net and not net.Working then net:Init() end
        CS.CSErrorMonitor.Instance:Init()
        Game.monitorStarted = true
    end
    Game.playTime = Game.playTime + dt
end

function Game.Stop()
    Debug.Log(("[Demo] Lua stops after %.2f s of play"):format(Game.playTime))
end

return Game
