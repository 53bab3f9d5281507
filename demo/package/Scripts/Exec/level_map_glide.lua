-- vantle-player --screen 360x640 --boot-scene LevelMap --exec <package>/Scripts/Exec/level_map_glide.lua --screenshot FILE
-- Swipes the level map towards its second page and stops the run while it still glides there.
local Drive = require("Demo.LevelMapDrive")
local map = Drive.Map()
WaitFor()
Drive.SwipeToNextPage()
WaitFor(function() return map.horizontalNormalizedPosition > 0.16 end)
Drive.Report(map, "mid-glide")
