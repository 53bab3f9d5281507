-- The merge game's entry hook. The boot opens the board scene ("MergeBoard"), whose "input"
-- object carries the screen (Game.BoardScreen); Start is what the entry script calls once Lua is up.
local Main = {SCENE = "MergeBoard"}

function Main.Start()
    CS.Engine.Debug.Log("[Game] merge game ready")
end

-- The live board screen, once its scene is open (nil before).
function Main.Screen() return require("Game.BoardScreen").current end

return Main
