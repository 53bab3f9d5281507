-- vantle-player --exec <package>/Scripts/Exec/routines.lua
-- Starts routines of the content system from Lua, waits for the values they produce, and sees
-- the error of one that fails. Await(op) waits inside the --exec coroutine.
local Debug = CS.Engine.Debug
local Content = CS.Engine.ContentSystem

Await(Content.Initialize())
local size = Await(Content.GetDownloadSize({"Lua"}))
Debug.Log(("[routines] content ready: %s; the Lua scripts need %d bytes of download"):format(
    tostring(Content.initialized), size))

local ok, err = pcall(Await, Content.GetDownloadSize({"NoSuchLabel"}))
Debug.Log(("[routines] a failing routine: ok=%s, error: %s"):format(tostring(ok), err))

local welcome = Await(Content.LoadAssetAsync("Assets/Texts/welcome.txt", typeof(CS.Engine.TextAsset)))
Debug.Log(("[routines] loaded %s: %s"):format(welcome.name, (welcome.text:gsub("%s+$", ""))))
