-- Run by bench/boot in the booted game, at its "Awake" (the file starts in that frame or the
-- next): the time and frames since the boot routine began, inside the process; then, after
-- VANTLE_BENCH_IDLE_SECONDS of idling (0: none), the resident memory.
local Time = CS.Engine.Time
local App = CS.ApplicationManager.Instance
local seconds = Time.realtimeSinceStartup - App.bootStartTime
local frames = Time.frameCount - App.bootStartFrame
local idle = tonumber(os.getenv("VANTLE_BENCH_IDLE_SECONDS") or "0")
if idle > 0 then WaitFor(idle) end
local rss = 0
for line in io.lines("/proc/self/status") do
    local kb = line:match("^VmRSS:%s+(%d+)")
    if kb then rss = tonumber(kb) end
end
CS.Engine.Debug.Log(("[bench] boot seconds=%.6f frames=%d rate=%d rss_kb=%d"):format(
    seconds, frames, Time.targetFrameRate, rss))
