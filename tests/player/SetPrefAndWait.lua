-- Sets a stored preference, then waits until the player is stopped from outside.
CS.Engine.PlayerPrefs.SetInt("signal.level", 7)
CS.Engine.Debug.Log("[exec] waiting for a signal")
while true do WaitFor() end
