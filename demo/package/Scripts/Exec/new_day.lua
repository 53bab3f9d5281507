-- NEW_DAY_AT=0.3 vantle-player --screen 360x640 --boot-scene Effects --exec <package>/Scripts/Exec/new_day.lua --screenshot FILE
-- The new-day letters NEW_DAY_AT seconds (default 0.5) after the banner appears.
local Drive = require("Demo.EffectsDrive")
WaitFor()
Drive.NewDay("GOOD MORNING")
Drive.Wait(tonumber(os.getenv("NEW_DAY_AT") or "0.5"))
