-- vantle-player --exec <package>/Scripts/Exec/sdk_ad.lua
-- Watches a rewarded ad on the device profile's stand-in network: the first load fails, the
-- manager reloads after its back-off, then the ad shows, rewards and closes.
local Debug, Time = CS.Engine.Debug, CS.Engine.Time
local SDK = CS.NimboSDK
local manager = SDK.SDKManager.Instance
local ads = manager.adManager
local closed, earned
manager.LuaOnAdReady:Add(function(_, args)
    Debug.Log(("[exec] ad ready=%s at %.1f s"):format(tostring(args.Ready), Time.time))
end)
manager.LuaOnAdClose:Add(function(_, args) closed = args end)
manager.LuaOnAdEarned:Add(function(_, args) earned = args end)

WaitFor(function() return ads:IsRVReady() end)
Debug.Log("[exec] showing an ad from " .. ads:GetLoadedNetwork())
assert(ads:ShowRV(), "ShowRV refused a ready ad")
WaitFor(function() return closed ~= nil and earned ~= nil end)
Debug.Log(("[exec] ad closed reward=%d (Reward is %d), earned %s %s on %s"):format(
    closed.Reward, SDK.RVShowStatus.Reward, tostring(earned.revenue), earned.currency, earned.network))
