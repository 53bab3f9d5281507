-- A normal build over three content mirrors: the network and the error monitor start as the boot
-- starts them, then the gray-release check and the hotfix of the boot labels. The analytics
-- events go out through the monitor; the run waits for its uploads.
CS.NetLibManager.Instance:Init()
CS.CSErrorMonitor.Instance:Init()
local content = CS.AddressableManager.Instance
content:Init()
-- a gray release to a folder no mirror has: the first answers 503, the second 404
CS.ProjectConfig.REMOTE_HOTFIX_FOLDER = "9.9.9"
local folder = Await(content:CheckRemoteHotfixFolder())
local last, total = -1, -1
local ok = Await(content:TryHotfix({ "Default", "Lua" }, nil, function(percent, bytes) last, total = percent, bytes end))
CS.Engine.Debug.Log(string.format("[exec] mirrors: folder %s, hotfix %s, last progress %s of %s bytes",
    folder, tostring(ok), tostring(last), tostring(total)))
WaitFor(3)
