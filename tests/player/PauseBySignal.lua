-- Waits to be paused and resumed from outside (SIGUSR1 twice), then ends the run.
CS.Engine.Debug.Log("[exec] waiting for a signal")
local function await(paused)
    while CS.LuaManager.applicationPaused ~= paused do WaitFor() end
end
await(true)
CS.Engine.Debug.Log("[exec] paused by a signal")
await(false)
CS.Engine.Debug.Log("[exec] resumed by a signal")
