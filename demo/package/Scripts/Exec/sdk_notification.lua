-- vantle-player --exec <package>/Scripts/Exec/sdk_notification.lua
-- Schedules a local notification an hour ahead; it is kept in <data>/notifications.json.
local Debug = CS.Engine.Debug
local notifications = CS.NimboSDK.NotificationManager.Instance
notifications:ScheduleNotifi("Energy is full", "Come back and merge!", 3600)
local referrer
CS.NimboSDK.SDKManager.Instance.LuaOnInstallReferrerReceived:Add(function(_, args) referrer = args end)
CS.NimboSDK.InstallReferrerClient.Instance:StartQuery()
WaitFor(function() return referrer ~= nil end)
Debug.Log(("[exec] notification scheduled; installed from %s (code %d)"):format(referrer.Data, referrer.Code))
