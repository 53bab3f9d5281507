-- The boot scene carries the network manager: an --exec script reaches it.
local manager = CS.NetLibManager.Instance
assert(manager ~= nil, "NetLibManager.Instance is nil")
CS.Engine.Debug.Log("[exec] NetLibManager on " .. manager.gameObject.name)
