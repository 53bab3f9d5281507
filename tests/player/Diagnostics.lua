-- The boot scene carries the error monitor and the profiler: an --exec script reaches both, a
-- logged error becomes a record, and a flood of Lua exceptions opens the restart window once.
local monitor = CS.CSErrorMonitor.Instance
assert(monitor ~= nil, "CSErrorMonitor.Instance is nil")
assert(monitor:GetServerTime() == "0", "no server time yet")
monitor.serverTimeDelta = 1000
assert(tonumber(monitor:GetServerTime()) >= 1000, "server time follows the delta")
monitor:SendBIInfo("exec", "", "", "from Lua")
assert(not monitor.errorWindowOpened)
for i = 1, 31 do CS.Engine.Debug.LogError("LuaException: flood " .. i) end
assert(monitor.errorWindowOpened, "the 31st Lua exception opens the window")
WaitFor()
local window = monitor.gameObject.transform:Find("ForceRestartWindowWithCanvas(Clone)")
CS.Engine.Debug.Log(("[exec] window %s; fps %s, cpu %s x%d, %d MB, heap %d bytes, gpu %s"):format(
    tostring(window ~= nil), tostring(CS.InGameProfiler.fps), CS.InGameProfiler.processorType,
    CS.InGameProfiler.processorCount, CS.InGameProfiler.systemMem, CS.InGameProfiler.monoMemory,
    CS.InGameProfiler.gpu))
