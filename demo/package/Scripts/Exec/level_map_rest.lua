-- vantle-player --screen 360x640 --boot-scene LevelMap --exec <package>/Scripts/Exec/level_map_rest.lua --screenshot FILE
-- Swipes the level map to its second page and waits until the glide has come to rest.
local Drive = require("Demo.LevelMapDrive")
local map = Drive.Map()
WaitFor()
Drive.SwipeToNextPage()
Drive.Report(map, "released")
WaitFor(function() return map.targetPage == 0 and map.velocity.x == 0 end)
Drive.Report(map, "at rest")
