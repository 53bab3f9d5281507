-- The player's account: signed in through the platform's sign-in SDK once per run. The API
-- server's user id is the number of the SDK's account id ("g-1029384756" -> 1029384756), which
-- stands in for the id a game login server would hand out; until a sign-in succeeds it is the
-- development player's.
local Debug = CS.Engine.Debug

local Account = {DEVELOPMENT_USER = 10001}
Account.userId = Account.DEVELOPMENT_USER

local function OnLogin(_, args)
    Account.answered = true
    local digits = args.Result and args.UserId and tostring(args.UserId):match("(%d+)$")
    if not digits or #digits > 18 then
        Debug.LogWarning("[Game] sign-in gave no account: " .. tostring(args.Log))
        return
    end
    Account.userId = tonumber(digits)
    Account.name = args.Name
    Debug.Log(("[Game] signed in as %s (user %d)"):format(tostring(args.Name), Account.userId))
end

function Account.SignIn()
    local sdk = CS.NimboSDK and CS.NimboSDK.SDKManager.Instance
    if Account.started or not sdk then return end
    Account.started = true
    sdk.LuaOnLogin:Add(OnLogin)
    CS.NimboSDK.LoginClient.Instance:Login("")
end

return Account
