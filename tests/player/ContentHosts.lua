-- What --set gave the content channel reaches the network manager.
local net = CS.NetLibManager.Instance
CS.Engine.Debug.Log("[exec] hotfix " .. table.concat(net.OnlineHotfixUrls, " ") ..
                    "; offline " .. net.OfflineHotfixUrls[1])
