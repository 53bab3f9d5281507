-- vantle-player --exec <package>/Scripts/Exec/sdk_signin.lua
-- Signs in through both paths; the device profile's stand-ins answer from their own threads and
-- the SDK manager hands the reports to Lua on the main thread.
local Debug = CS.Engine.Debug
local SDK = CS.NimboSDK
local reports = {}
SDK.SDKManager.Instance.LuaOnLogin:Add(function(sender, args)
    reports[#reports + 1] = args
    Debug.Log(("[exec] login result=%s user=%s name=%s email=%s log=%s"):format(
        tostring(args.Result), tostring(args.UserId), tostring(args.Name), tostring(args.Email), tostring(args.Log)))
end)

local facebook = SDK.FacebookManager.Instance
facebook:Login(false)
WaitFor(function() return #reports >= 1 end)
Debug.Log("[exec] saved name " .. SDK.FacebookManager.GetSavedName())
facebook:Login(false)  -- logged in now: answered from the stored profile at once
WaitFor(function() return #reports >= 2 end)
SDK.LoginClient.Instance:Login("")
WaitFor(function() return #reports >= 3 end)
Debug.Log("[exec] sign-in done")
