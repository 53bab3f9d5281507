-- The boot scene's content manager over a dev server (a test build's one content server): the
-- gray-release check, then the hotfix of the boot labels, awaited as value routines.
local url = os.getenv("VANTLE_TEST_CONTENT_URL")
assert(url, "VANTLE_TEST_CONTENT_URL is not set")
CS.NetLibManager.Instance.OfflineHotfixUrls = { url .. "/vantle_hotfix/local" }
local content = CS.AddressableManager.Instance
assert(content ~= nil, "AddressableManager.Instance is nil")
content:Init()
local folder = Await(content:CheckRemoteHotfixFolder())
local result, last, total, calls = nil, -1, -1, 0
local awaited = Await(content:TryHotfix({ CS.AddressableLabel.Default, CS.AddressableLabel.Lua },
    function(ok) result = ok end,
    function(percent, bytes) last, total, calls = percent, bytes, calls + 1 end))
assert(awaited == result, "the awaited result differs from the callback's")
local log = CS.Engine.Debug.Log
log(string.format("[exec] folder %s, hotfix %s after %d progress calls, last %s of %s bytes",
    folder, tostring(result), calls, tostring(last), tostring(total)))
local size = Await(CS.AddressableManager.GetDownloadSize({ "Default", "Lua" }, nil))
local value, unit = CS.AddressableManager.GetFormattedDownloadSize(1572864, "")
log(string.format("[exec] left %s, 1572864 bytes are %s %s, 1.10.0 vs 1.9.5: %d, latest cached catalog %s",
    tostring(size), tostring(value), unit, CS.AddressableManager.CompareVersion("1.10.0", "1.9.5"),
    CS.AddressableManager.GetLatestVersionInCache()))
log("[exec] cache " .. CS.AddressableManager.GetCachedAssetBundleInfo() .. " batch " .. content.maxMuteDownloadCnt)
local muted = nil
content:MuteDownload("Lua", function(ok) muted = ok end)
WaitFor(function() return muted ~= nil end)
log("[exec] mute download " .. tostring(muted))
