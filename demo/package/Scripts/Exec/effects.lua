-- vantle-player --screen 360x640 --boot-scene Effects --exec <package>/Scripts/Exec/effects.lua --screenshot FILE
-- Outlined and gradient text, a tapped link, a camera shown in a raw image, and a merge caught
-- mid-effect.
local Drive = require("Demo.EffectsDrive")
WaitFor()
Drive.Setup()
Drive.TapLink()
local merged = Drive.Merge()
WaitFor(merged)
Drive.Wait(0.25)
