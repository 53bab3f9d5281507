-- Fed by scripts/bi-kill-test: queues records named "<run>-<n>" every frame and force-sends them
-- every few frames, logging "[killtest] saved <run> <n>" once record n is in the stored batches,
-- until the player is killed. With VANTLE_KILL_FINAL set it only recovers, force-sends and quits.
local monitor = CS.CSErrorMonitor.Instance
CS.NetLibManager.Instance:Init()
monitor:Init()
if os.getenv("VANTLE_KILL_FINAL") then
    monitor:TrySendBI(true)
    WaitFor(3)
    return
end
local run = os.getenv("VANTLE_KILL_RUN") or "0"
local n = 0
while true do
    for _ = 1, 3 do
        monitor:SendBIInfo("killtest", "", "", run .. "-" .. n)
        n = n + 1
    end
    if n % 12 == 0 then
        monitor:TrySendBI(true)
        CS.Engine.Debug.Log(("[killtest] saved %s %d"):format(run, n - 1))
    end
    WaitFor()
end
