-- Waits for the merge game's board screen, then lets VANTLE_BENCH_FRAMES frames of it run.
local Drive, Main = require("Game.Drive"), require("Game.Main")
Drive.WaitUntil(function() return Main.Screen() ~= nil end, 10, "the board screen")
for _ = 1, tonumber(os.getenv("VANTLE_BENCH_FRAMES") or "0") do WaitFor() end
