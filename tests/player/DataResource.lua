-- The resource tables are bound in the player. The player has no content source for them yet, so
-- LoadDataConfig finishes with false after its first table.
local entry = CS.ResConfig()
entry.shortName = "Main"
entry.fileKey = "Assets/UI/Main.prefab"
entry.assetReference = "c0ffee"
assert(entry.assetReference == "c0ffee" and entry.fileKey == "Assets/UI/Main.prefab", "ResConfig fields")
entry:UpdateFileKey()
assert(entry.fileKey == "Assets/UI/Main.prefab", "UpdateFileKey changed the entry")

assert(next(CS.DataResource.ConfigMap) == nil, "ConfigMap is not empty at start")
local handle = CS.DataResource.LoadDataConfig()
WaitFor(handle)
assert(handle.isDone, "LoadDataConfig did not finish")
CS.Engine.Debug.Log("[exec] LoadDataConfig gave " .. tostring(handle.Result))
