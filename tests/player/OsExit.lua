-- os.exit would skip the quit and the saves: it is refused with an error.
CS.Engine.PlayerPrefs.SetInt("exit.level", 3)
local ok, message = pcall(os.exit, 0)
assert(not ok, "os.exit returned")
CS.Engine.Debug.Log("[exec] os.exit refused: " .. message)
